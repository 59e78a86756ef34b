#pragma once
// The fake move/copy transform of the views (database tests): TRASET keeps
// its nine values; the transform reads as set once TRASET was called.
#include <cstdint>

struct ViewsTransformFake {
  int32_t set = 0;
  double values[9] = {};  // scales, angles, shifts as given
  double pivot[3] = {};
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
extern ViewsTransformFake views_transform_fake;
