#pragma once
// XJTRAN holds the insertion transform applied while a drawing or block file
// is read into
// the loaded drawing (to every point (TRANS), to every entity's three axis
// angles (TRANAN) and to a text's rotation, height and width (TRANYY)), and
// the move/copy transform of the views.
#include <cstdint>

struct XjTranBlock {
  // Insertion transform of the file readers: x' = m[0]x + m[1]y + m[2]z + m[3],
  // y' = m[4].., z' = m[8]..; m[12..15] unused.
  int32_t insert_flag = 0;                 // 1 while the insertion matrix is in force
  double insert_scale[3] = {1.0, 1.0, 1.0};  // sx, sy, sz
  int32_t insert_scaled = 0;               // 1 when a scale is not 1.0
  double insert_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Move/copy transform of group moves and symbol copies (views): points
  // move as pivot + M (p - pivot).
  int32_t move_flag = 0;                   // 1 once TRASET has set it
  double pivot[3] = {0.0, 0.0, 0.0};
  double move_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major
};
extern XjTranBlock XJTRAN;

// With the transform flag set, replaces the point by its transform.
void TRANS(double& x, double& y, double& z);
// The axis angles (degrees) of the entity's frame after the insertion; the
// callers test the transform flag.
void TRANAN(double& a1, double& a2, double& a3);
// With the scaled flag set, adjusts sine and cosine of a text's rotation, its
// height h, width w and thousandths value t to the scale factors.
void TRANYY(double& s, double& c, double& h, double& w, double& t);
