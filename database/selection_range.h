#pragma once
// The selection window of the range selection and the text search (XJRANG):
// its extents in world units, its pixel range, the window corners and the
// corner count (5 when the corners form a closed polygon, 0 when the extents
// alone are the window).
#include <cstdint>

struct XjRangBlock {
  double extents[6] = {};    // xmax, xmin, ymax, ymin, zmax, zmin
  int32_t pixels[4] = {};    // xmax, xmin, ymax, ymin
  double corner[5][3] = {};  // corners 1..4 and the closing fifth: x, y, z
  int32_t corner_count = 0;
};
extern XjRangBlock XJRANG;
