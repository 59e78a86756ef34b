#pragma once
// The fake move/copy transform setter of the views (database tests): TRASET
// keeps its nine values (the transform a move reads is views_fakes_move's).
#include <cstdint>

struct ViewsTransformFake {
  int32_t set = 0;
  double values[9] = {};  // scales, angles, shifts as given
};
extern ViewsTransformFake views_transform_fake;
