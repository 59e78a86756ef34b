#pragma once
// Fake frame-angle update of the views (database tests): ADJANG records the
// angles it was given and returns the preset ones when set.
#include <cstdint>
#include <vector>

struct ViewsAnglesFake {
  int32_t preset = 0;             // 1: return `angles`; 0: leave them
  double angles[3] = {};
  std::vector<int32_t> flags;     // flag of every call
};
extern ViewsAnglesFake views_angles_fake;
