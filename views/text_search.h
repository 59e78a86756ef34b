#pragma once
// The engine's side of Find Text: the scan of the drawing's texts, the range
// of matches with its cursor, and stepping through them.
#include <cstdint>

struct TextSearchState {
  int32_t active = 0;  // 1 from the start of a search to the end of its scan
  int32_t count = 0;   // matching texts of the last scan
  int32_t cursor = 0;  // symbol number of the current match
  int32_t first = 0, last = 0;  // lowest and highest matching symbol numbers
};
extern TextSearchState text_search;

// Starts a search (screen only, or the whole drawing); from_end presets the
// cursor past the last symbol; was_active reports a search already running.
void INIT_TEXT_SEARCH(int32_t& screen_only, int32_t& from_end, int32_t& was_active);
// Compares every text with the search string; count of the matches.
void DO_SEARCH_DRAWING(int32_t& count);
// The next (backward 0) or previous (1) match; position gets the offset of
// the match in its text. At an end: a beep and the end match shown again.
void GET_NEXT_TEXT_STRING(int32_t& position, int32_t& backward);
// The first (0) or last (1) match.
void SET_CUR_SYM(int32_t& which);
// Shows the current match ringed in red, zoomed to first when the dialog's
// Auto-zoom is on (else the previous ring is taken away first).
void DISPLAY_SYM();
// Sets the view window about the middle of text n: as wide as 75 text
// heights (the length plus 10 for texts above 70 characters), 16 high.
void ZOOM_SYM(int32_t& n);
// Draws text n in the highlight colours; its box (unturned) in view pixels.
void BOXSYM(int32_t& n, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
