#pragma once
// What the fakes of the frame's routines that the mark-up tools call saw.
#include <cstdint>
#include <utility>
#include <vector>

struct MarkupAppFake {
  std::vector<std::pair<int32_t, int32_t>> menu_checks;  // index, on
};
inline MarkupAppFake markup_app_fake;
