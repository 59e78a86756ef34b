#pragma once
// Fake move/copy transform of the views for the database tests.
#include <cstdint>

struct ViewsMoveFake {
  int32_t set = 0;
  double pivot[3] = {};
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major
};
extern ViewsMoveFake views_move_fake;
