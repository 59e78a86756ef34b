// Point markers (a 9 x 9 pixel square, a diagonal cross or both around a
// point) and the screen-aligned rubber rectangle. Drawn in complement mode, a
// mark is removed by drawing it again at the same pixel.
#include "database/line_widths.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"

namespace {

constexpr int32_t kHalf = 4;  // the marker spans the pixel +-4

enum Shape { kBox = 1, kCross = 2 };

void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { draw_line(x1, y1, x2, y2); }

void marker(int32_t ix, int32_t iy, int32_t mode, int32_t shapes) {
  int32_t contrast = 0;
  STLNCL(contrast);
  if (mode >= 0) {
    int32_t solid = 0, one = 1, m = mode;
    LINSTY(solid);
    GLINWD(one);
    LINMOD(m);
  }
  if (shapes & kBox) {
    int32_t x1 = ix - kHalf, y1 = iy - kHalf, x2 = ix + kHalf, y2 = iy + kHalf;
    draw_rect(x1, y1, x2, y2);
  }
  if (shapes & kCross) {
    // The device leaves out a complement line's last pixel: one pixel more
    // makes both diagonals reach the corners.
    const int32_t e = mode == 2 ? 1 : 0;
    line(ix - kHalf, iy - kHalf, ix + kHalf + e, iy + kHalf + e);
    line(ix + kHalf, iy - kHalf, ix - kHalf - e, iy + kHalf + e);
  }
  if (mode >= 0) {
    int32_t normal = 0;
    LINMOD(normal);
    SETLWD();
  }
  int32_t reset = -1;
  STLNCL(reset);
}

void world_marker(double& x, double& y, double& z, int32_t mode, int32_t shapes) {
  double u = 0.0, v = 0.0;
  SCRPTY(x, y, z, u, v);
  int32_t ix = 0, iy = 0;
  ZCONXY(u, v, ix, iy);
  // The far edges count as inside, as PTINWN counts them.
  if (ix < 0 || ix > XJGWID.IWIDTH || iy < 0 || iy > XJGWID.IHEIGHT) return;
  marker(ix, iy, mode, shapes);
}

}  // namespace

void DRWPT_BOX(int32_t& ix, int32_t& iy, int32_t& mode) { marker(ix, iy, mode, kBox); }
void DRWPT_X(int32_t& ix, int32_t& iy, int32_t& mode) { marker(ix, iy, mode, kCross); }
void DRWPT_XBOX(int32_t& ix, int32_t& iy, int32_t& mode) { marker(ix, iy, mode, kBox | kCross); }

void DRAWPT_BOX(double& x, double& y, double& z, int32_t& mode) { world_marker(x, y, z, mode, kBox); }
void DRAWPT_X(double& x, double& y, double& z, int32_t& mode) { world_marker(x, y, z, mode, kCross); }
void DRAWPT_XBOX(double& x, double& y, double& z, int32_t& mode) { world_marker(x, y, z, mode, kBox | kCross); }

void LBOX1(double& x1, double& y1, double& x2, double& y2) {
  int32_t& width_index = line_state_pen_width_index();
  if (width_index != 24) {
    width_index = 0;
    SETLWD();
  }
  int32_t complement = 2;
  LINMOD(complement);
  double p1x = 0.0, p1y = 0.0, p2x = 0.0, p2y = 0.0;
  ZCNXY1(x1, y1, p1x, p1y);
  ZCNXY1(x2, y2, p2x, p2y);
  // The two other corners are taken in pixels, so the rectangle stays
  // aligned with the screen under plan rotation.
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  ZCNXY2(p1x, p2y, ax, ay);
  ZCNXY2(p2x, p1y, bx, by);
  MOVEA(x1, y1);
  DRAWA(ax, ay);
  DRAWA(x2, y2);
  DRAWA(bx, by);
  DRAWA(x1, y1);
  int32_t normal = 0;
  LINMOD(normal);
}
