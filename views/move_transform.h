#pragma once
// The transform block XJTRAN: the insertion transform with which a drawing or
// block file is read into the current drawing, and the move/copy transform
// of group moves and symbol copies.
#include <cstdint>

struct XjTranBlock {
  // Insertion transform (used by the file readers).
  int32_t insert_flag = 0;                 // 1 while the insertion matrix is in force
  double insert_scale[3] = {1.0, 1.0, 1.0};
  int32_t insert_scaled = 0;               // 1 when a scale is not 1.0
  double insert_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Move/copy transform: points move as pivot + M (p - pivot).
  int32_t move_flag = 0;                   // 1 once TRASET has set it
  double pivot[3] = {0.0, 0.0, 0.0};
  double move_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major
};
extern XjTranBlock XJTRAN;
