#include "graphics/direct_draws.h"

#include "database/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/clip.h"

namespace {

using device_shorthand::G;
using device_shorthand::printing;

struct DirectDraws {
  bool rotated = false;
  double x0 = 0.0, y0 = 0.0, sx = 1.0, sy = 1.0;
  int32_t left = 0, base = 0;  // device x = left + ix, device y = base - iy
  bool moves_only = false;     // output suppressed: a draw only moves the pen
  bool engine_clips = false;   // each segment clipped by the engine, as DRAWA clips it
  bool window = false;         // the view window: each line marks it changed
  // The device sets each line itself, as dc_line() has it do (a wide pen,
  // as an image render's least width gives, or a hidden one): the pixels
  // are not the run's to set.
  bool device_lines = false;
  // Of those, lines of a wide pen in the copy operation that the device sets
  // in the pixels taken here (pixels_for_wide_pen()).
  bool wide_lines = false;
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
  if (printing()) return 0;
  D.engine_clips = !engine_leaves_clipping();
  D.rotated = XJGROT.IROT != 0;
  D.x0 = XJGSCA.X0;
  D.y0 = XJGSCA.Y0;
  D.sx = XJGSCA.SX;
  D.sy = XJGSCA.SY;
  // With the output suppressed draw_line() returns at once: DRAWA only maps
  // the point and moves the pen.
  D.moves_only = G.no_draw;
  if (D.moves_only) return 1;
  // draw_line() and dc_line(): a solid line with its end pixel. On the view
  // window each line would first take the cross-hair off and mark the view
  // changed: with no cross-hair on it, only the mark remains.
  if (G.line_style != 0 || G.end_pixel_off) return 0;
  DeviceContext& dc = *G.output_dc;
  D.window = &dc == &G.screen;
  if (D.window && crosshair_drawn_bits() != 0) return 0;
  D.device_lines = !dc.pixels_for_pen(D.pixels);
  D.wide_lines = D.device_lines && dc.pixels_for_wide_pen(D.pixels);
  D.dc = &dc;
  D.colour = resolve_colour(G.drawing_colour);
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
    // NINT() of both, as one pair.
    round_pixel_pair((DoublePair{x, y} - DoublePair{D.x0, D.y0}) * DoublePair{D.sx, D.sy}, ix, iy);
  }
}

// dc_line() of the pen's pixel to (ix, iy) with its end pixel.
void line_to(int32_t px, int32_t py, int32_t ix, int32_t iy) {
  if (D.window) view_changed();
  if (D.wide_lines)
    D.dc->wide_line_with_end_pixel_in(D.pixels, D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
  else if (D.device_lines)
    D.dc->line_with_end_pixel(D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
  else
    D.dc->line_with_end_pixel_in(D.pixels, D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
}

// DRAWA's draw where the engine clips: the segment from the pen to (x, y) in
// view pixels, clipped to the view rectangle and drawn when some of it is
// left; the pen's pixel stays where it was.
void clipped_draw(double x, double y) {
  if (!D.moves_only) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ZCNXY1(XJGSCA.XPEN, XJGSCA.YPEN, x1, y1);
    ZCNXY1(x, y, x2, y2);
    int32_t visible = 0;
    clip_segment(x1, y1, x2, y2, visible);
    if (visible != 0) line_to(NINT(x1), NINT(y1), NINT(x2), NINT(y2));
  }
  XJGSCA.XPEN = x;
  XJGSCA.YPEN = y;
}

// clipped_draw() of each point in turn, where the pen and every point lie in
// the clip rectangle: the clip then leaves each segment as it is, so each is
// the line from the last point's pixel to the next one's, as ZCNXY1 maps them
// without a plan rotation and NINT() rounds them. A line that would only
// repeat the end pixel the run's last line drew is left out, as
// direct_draw_points() leaves it out where nothing is clipped. False (nothing
// drawn) where a point lies outside or the plan is rotated.
bool clipped_draws_inside(const double* x, const double* y, int32_t n) {
  if (XJGROT.IROT != 0) return false;
  const double x0 = XJGSCA.X0, y0 = XJGSCA.Y0, sx = XJGSCA.SX, sy = XJGSCA.SY;
  const double u = (XJGSCA.XPEN - x0) * sx, v = (XJGSCA.YPEN - y0) * sy;
  if (!clip_rect_holds(u, v)) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!clip_rect_holds((x[i] - x0) * sx, (y[i] - y0) * sy)) return false;
  int32_t px = NINT(u), py = NINT(v);
  bool drawn = false;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ix = NINT((x[i] - x0) * sx), iy = NINT((y[i] - y0) * sy);
    if (!drawn || ix != px || iy != py) line_to(px, py, ix, iy);
    drawn = true;
    px = ix;
    py = iy;
  }
  // The pen's pixel stays where it was, as clipped_draw() leaves it.
  XJGSCA.XPEN = x[n - 1];
  XJGSCA.YPEN = y[n - 1];
  return true;
}

}  // namespace

void direct_draw(double x, double y) {
  if (D.engine_clips) return clipped_draw(x, y);
  int32_t ix = 0, iy = 0;
  map_point(x, y, ix, iy);
  if (!D.moves_only) line_to(XJGSCA.IXPEN, XJGSCA.IYPEN, ix, iy);
  XJGSCA.IXPEN = ix;
  XJGSCA.IYPEN = iy;
  XJGSCA.XPEN = x;
  XJGSCA.YPEN = y;
}

void direct_draw_points(const double* x, const double* y, int32_t n, bool after_draw) {
  if (n < 1) return;
  if (D.engine_clips) {
    if (!D.moves_only && clipped_draws_inside(x, y, n)) return;
    for (int32_t i = 0; i < n; ++i) clipped_draw(x[i], y[i]);
    return;
  }
  int32_t px = XJGSCA.IXPEN, py = XJGSCA.IYPEN;
  // Each point's pixel, then its line unless it repeats the pen's pixel.
  const auto draw_to = [&](int32_t ix, int32_t iy) {
    if (after_draw && ix == px && iy == py) return;
    line_to(px, py, ix, iy);
    after_draw = true;
    px = ix;
    py = iy;
  };
  if (D.moves_only) {
    map_point(x[n - 1], y[n - 1], px, py);
  } else if (D.rotated) {
    for (int32_t i = 0; i < n; ++i) {
      int32_t ix = 0, iy = 0;
      map_point(x[i], y[i], ix, iy);
      draw_to(ix, iy);
    }
  } else {
    const DoublePair origin = {D.x0, D.y0}, scale = {D.sx, D.sy};
    for (int32_t i = 0; i < n; ++i) {
      int32_t ix = 0, iy = 0;
      round_pixel_pair((DoublePair{x[i], y[i]} - origin) * scale, ix, iy);
      draw_to(ix, iy);
    }
  }
  XJGSCA.IXPEN = px;
  XJGSCA.IYPEN = py;
  XJGSCA.XPEN = x[n - 1];
  XJGSCA.YPEN = y[n - 1];
}

bool DirectPixelRun::begin() {
  if (D.engine_clips || D.moves_only || D.rotated) return false;
  x0 = D.x0;
  y0 = D.y0;
  sx = D.sx;
  sy = D.sy;
  px = XJGSCA.IXPEN;
  py = XJGSCA.IYPEN;
  return true;
}

void direct_lines(int32_t px, int32_t py, const IntPair* to, int32_t n) {
  if (n < 1) return;
  // Marking the view changed once for all the lines leaves the same mark.
  if (D.window) view_changed();
  DeviceContext& dc = *D.dc;
  if (D.wide_lines) {
    // The run's values taken once: the pixels written could otherwise be
    // them to the compiler, read again for each line.
    const DeviceContext::Pixels pixels = D.pixels;
    const int32_t left = D.left, base = D.base;
    const QRgb colour = D.colour;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t ix = to[i][0], iy = to[i][1];
      dc.wide_line_with_end_pixel_in(pixels, left + px, base - py, left + ix, base - iy, colour);
      px = ix;
      py = iy;
    }
    return;
  }
  if (D.device_lines) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t ix = to[i][0], iy = to[i][1];
      dc.line_with_end_pixel(D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
      px = ix;
      py = iy;
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ix = to[i][0], iy = to[i][1];
    dc.line_with_end_pixel_in(D.pixels, D.left + px, D.base - py, D.left + ix, D.base - iy, D.colour);
    px = ix;
    py = iy;
  }
}

void DirectPixelRun::end(int32_t px, int32_t py, double x, double y) {
  XJGSCA.IXPEN = px;
  XJGSCA.IYPEN = py;
  XJGSCA.XPEN = x;
  XJGSCA.YPEN = y;
}

bool begin_clipped_pixel_run(DirectPixelRun& run) {
  if (!D.engine_clips || D.moves_only || D.rotated) return false;
  run.x0 = D.x0;
  run.y0 = D.y0;
  run.sx = D.sx;
  run.sy = D.sy;
  run.px = XJGSCA.IXPEN;
  run.py = XJGSCA.IYPEN;
  return true;
}
