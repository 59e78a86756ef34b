#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The last explode-all choice written (-1 none).
extern int32_t g_written_explode_all;

// The mark-up edits folders and state that the fakes answer with and record.
struct MarkupEditsFakes {
  int32_t beside_drawing = 0;           // "SaveLocation" 1
  std::vector<std::string> folders;     // configured folders (index 0 on)
  std::vector<std::string> names;       // their display names
  int32_t folder_index = -1;            // the current drawing's
  std::vector<int32_t> saved_positions; // FLAG_MARKUP_EDITS_SAVED
  int32_t current_saved = 0;            // FLAG_MARKUPS_ICUR_SAVED calls
  int32_t deleted = 0;                  // DELETE_MARKUPS calls
};
extern MarkupEditsFakes markup_edits_fakes;
