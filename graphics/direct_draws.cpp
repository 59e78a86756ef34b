#include "graphics/direct_draws.h"

#include "database/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"

namespace {

using device_shorthand::G;
using device_shorthand::printing;

struct DirectDraws {
  bool rotated = false;
  double x0 = 0.0, y0 = 0.0, sx = 1.0, sy = 1.0;
  int32_t left = 0, base = 0;  // device x = left + ix, device y = base - iy
  DeviceContext* dc = nullptr;
  DeviceContext::Pixels pixels;
  QRgb colour = 0;
};
DirectDraws D;

// DRAWA's test: the output target needs no clipping by the engine.
bool engine_leaves_clipping() {
  const int32_t target = XJCMG.IVPCUR;
  return (target != 1 && target < 12) ||
         (viewport_clip_depth() == 0 && no_clipping_flag() != 0 && XJCLPX.ICLDEF == 1);
}

}  // namespace

int32_t begin_direct_draws() {
  if (dxf_writer_on() != 0 || block_list_recording() != 0 || viewport_clip_flag() != 0) return 0;
  if (!engine_leaves_clipping()) return 0;
  // draw_line() and dc_line(): a solid line with its end pixel, on an image
  // that is not the window (whose cross-hair each draw would take off first).
  if (G.no_draw || printing() || G.line_style != 0 || G.end_pixel_off) return 0;
  DeviceContext& dc = *G.output_dc;
  if (&dc == &G.screen || !dc.pixels_for_pen(D.pixels)) return 0;
  D.dc = &dc;
  D.colour = resolve_colour(G.drawing_colour);
  D.rotated = XJGROT.IROT != 0;
  D.x0 = XJGSCA.X0;
  D.y0 = XJGSCA.Y0;
  D.sx = XJGSCA.SX;
  D.sy = XJGSCA.SY;
  const ViewportRecord& r = viewport_table[current_viewport];
  D.left = r.left;
  D.base = r.top + r.height - 1;
  return 1;
}

namespace {

// ZCONXY() in the mapping that begin_direct_draws() took.
void map_point(double x, double y, int32_t& ix, int32_t& iy) {
  if (D.rotated) {
    ZCONXY(x, y, ix, iy);
  } else {
    ix = NINT((x - D.x0) * D.sx);
    iy = NINT((y - D.y0) * D.sy);
  }
}

}  // namespace

void direct_draw(double x, double y) {
  int32_t ix = 0, iy = 0;
  map_point(x, y, ix, iy);
  D.dc->line_with_end_pixel_in(D.pixels, D.left + XJGSCA.IXPEN, D.base - XJGSCA.IYPEN, D.left + ix, D.base - iy,
                               D.colour);
  XJGSCA.IXPEN = ix;
  XJGSCA.IYPEN = iy;
  XJGSCA.XPEN = x;
  XJGSCA.YPEN = y;
}

void direct_draw_points(const double* x, const double* y, int32_t n, bool after_draw) {
  if (n < 1) return;
  int32_t px = XJGSCA.IXPEN, py = XJGSCA.IYPEN;
  const double x0 = D.x0, y0 = D.y0, sx = D.sx, sy = D.sy;
  for (int32_t i = 0; i < n; ++i) {
    int32_t ix = 0, iy = 0;
    if (D.rotated) {
      map_point(x[i], y[i], ix, iy);
    } else {
      ix = NINT((x[i] - x0) * sx);
      iy = NINT((y[i] - y0) * sy);
    }
    if (after_draw && ix == px && iy == py) continue;
    D.dc->line_with_end_pixel_in(D.pixels, D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
    after_draw = true;
    px = ix;
    py = iy;
  }
  XJGSCA.IXPEN = px;
  XJGSCA.IYPEN = py;
  XJGSCA.XPEN = x[n - 1];
  XJGSCA.YPEN = y[n - 1];
}
