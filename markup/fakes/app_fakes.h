#pragma once
// What the fakes of the frame's routines that the mark-up tools call saw.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MarkupAppFake {
  std::vector<std::pair<int32_t, int32_t>> menu_checks;  // index, on
  // The Edit Text dialog: the texts it was opened on; confirmed with
  // edited_text (and edited_size) when confirm is 1.
  std::vector<std::string> edit_text_shown;
  int32_t confirm = 0;
  std::string edited_text;
  double edited_size = 0;  // 0: the size stays
};
inline MarkupAppFake markup_app_fake;
