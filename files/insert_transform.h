#pragma once
// The insertion transform applied while a drawing or block file is read into
// the loaded drawing: to every point (TRANS), to every entity's three axis
// angles (TRANAN) and to a text's rotation, height and width (TRANYY).
#include <cstdint>

struct XjTranBlock {
  int32_t transform = 0;  // 1 when the insertion matrix is in force
  double sx = 1.0, sy = 1.0, sz = 1.0;
  int32_t scaled = 0;     // 1 when any of sx, sy, sz is not 1
  // x' = m[0]x + m[1]y + m[2]z + m[3], y' = m[4].., z' = m[8]..; m[12..15] unused.
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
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
