#pragma once
// Fake graphics kernel for the database tests: scripted answers and recorded
// calls.
#include <cstdint>
#include <vector>

struct GraphicsFake {
  int32_t gchec3_result = 1;
  std::vector<int32_t> widths;                    // GLINWD
  int32_t inside_window = 0;
  int32_t no_clipping = 0;
  int32_t out_of_limit = 0;
};
extern GraphicsFake graphics_fake;
