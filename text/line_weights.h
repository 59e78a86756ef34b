#pragma once
// The line-thickness table (global data block XJLWID): the line weight in
// millimetres of each line-thickness index t (0..31) in entry t + 1, the
// standard DXF line weights held as single-precision values, 0 beyond the 24
// of them.
#include <cstdint>

inline constexpr int32_t kThicknessIndexes = 32;

struct XjLwidBlock {
  double line_weights[kThicknessIndexes];
  // The global width factor (1 on screen; the print code changes it), the
  // width ratio of the last width set-up and its widths-changed flag.
  double width_factor = 1.0;
  double width_ratio = 1.0;
  int32_t widths_changed = 0;
  // The screen's pixel widths of the first 24 indexes while a print or an
  // image render draws with widths in its own dots, and whether those are
  // in force.
  int32_t saved_pen_widths[24] = {};
  int32_t printer_widths_set = 0;
  // The weight of thickness index t (0..31); 0 for any other index.
  double weight(int32_t t) const { return t >= 0 && t < kThicknessIndexes ? line_weights[t] : 0.0; }
};
extern XjLwidBlock XJLWID;
