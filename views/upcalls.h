#pragma once
// Routines that the views folder calls in folders above it, defined by their
// owners (which include this header, so the signatures stay one).
#include <cstdint>

// ---- application frame (app/) ----
// Find Text: compares the text in string slot 1 with the search string
// (position of the match, or -1); the dialog's auto-zoom option; shows (1)
// or hides (0) the Find dialog.
void match_search_text(int32_t& position);
void get_find_autozoom(int32_t& flag);
void show_find_dialog(int32_t& flag);
