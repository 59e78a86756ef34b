// Planes filled with a text: the stored text repeated on a grid of cells
// anchored at the text itself, each copy turned like it; copies that cross
// the boundary are clipped stroke by stroke, copies outside are left out and,
// on the screen, a clean copy wholly inside is copied pixel by pixel from
// the one drawn before it in its row.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "database/extents.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/hatching.h"
#include "display/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "runtime/fixed_text.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/stroke_text.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kMaxFillText = 120;
constexpr double kMaxFillCells = 1e6;  // far beyond the cells of any screen
// What the cells that reach the boundary test may cost, counted in boundary
// points tested: each such cell tests its sides and a corner against every
// point of the boundary, and drawing one character of its text costs about as
// much as testing kCharacterWork points (measured). The text fills of the
// drawings we test with cost less than a hundredth of the limit; a fill at the
// limit draws in a small fraction of a second.
constexpr double kCharacterWork = 16.0;
constexpr double kMaxFillWork = 2e6;
constexpr int32_t kFirstNoText = 30000;
constexpr int32_t kHitCapacity = 8;

// (x, y) turned by the angle of cosine c and sine s.
void turn(double c, double s, double& x, double& y) {
  const double tx = x * c - y * s;
  y = x * s + y * c;
  x = tx;
}

void pixel(double x, double y, int32_t& ix, int32_t& iy) { ZCONXY(x, y, ix, iy); }

// Whether a side of the cell crosses the boundary points 1..n.
bool crosses_boundary(int32_t n, const double (*corner)[2]) {
  const double* boundary = shared_point_buffer();
  for (int32_t k = 0; k < 4; ++k) {
    double x1 = corner[k][0], y1 = corner[k][1], x2 = corner[(k + 1) % 4][0], y2 = corner[(k + 1) % 4][1];
    double hits[2 * kHitCapacity];
    int32_t capacity = kHitCapacity, count = 0, points = n;
    INTSC0(points, boundary, x1, y1, x2, y2, hits, capacity, count);
    if (count > 0) return true;
  }
  return false;
}

// The window test of a cell on the screen: false when the cell lies wholly
// outside the view; a cell wholly inside with the text unturned sets the
// entity-inside flag, which lets a clean copy be copied pixel by pixel. Where
// no such test applies (a 3-D view or transform, printing, a turned view or
// text) copy_allowed becomes false and every cell counts.
bool cell_in_view(const double (*corner)[2], double c, bool& copy_allowed) {
  int32_t zero = 0;
  if (MODE3DQ() != 0 || MTRANQ(zero) != 0 || !copy_allowed) {
    copy_allowed = false;
    return true;
  }
  if (inside_window_flag() != 0) return true;
  entity_inside_flag() = 0;
  double box[6] = {-1e300, 1e300, -1e300, 1e300, 0.0, 0.0};
  for (int32_t k = 0; k < 4; ++k) {
    box[0] = std::max(box[0], corner[k][0]);
    box[1] = std::min(box[1], corner[k][0]);
    box[2] = std::max(box[2], corner[k][1]);
    box[3] = std::min(box[3], corner[k][1]);
  }
  int32_t result = 1;
  GCHEC3(box, result);
  if (result == 0) return false;
  if (result < 0 && std::fabs(c - 1.0) < 0.0001) entity_inside_flag() = 1;
  return true;
}

// The cells of a fill: w x h in the text's turned frame (cosine c, sine s),
// row by row from (x0, y0) while below (xmax, ymax), the first cell always
// taken. cell(x, y, corners turned into the plane) returns false to end the
// walk; row_end() runs after each row.
struct Grid {
  double x0, y0, xmax, ymax, w, h, c, s;
};

template <class Cell, class RowEnd>
void walk(const Grid& g, Cell&& cell, RowEnd&& row_end) {
  bool first_cell = true;
  for (double y = g.y0; y < g.ymax || first_cell; y += std::fabs(g.h)) {
    for (double x = g.x0; x < g.xmax || first_cell; x += std::fabs(g.w)) {
      first_cell = false;
      double corner[4][2] = {{x, y}, {x, y + g.h}, {x + g.w, y + g.h}, {x + g.w, y}};
      for (auto& p : corner) turn(g.c, g.s, p[0], p[1]);
      if (!cell(x, y, corner)) return;
    }
    row_end();
  }
}

}  // namespace

void PLSYTR() {
  std::copy(std::begin(XJLOCA.plane_frame), std::end(XJLOCA.plane_frame), std::begin(XJLOCA.symbol_frame));
  std::copy(std::begin(XJLOCA.plane_inverse), std::end(XJLOCA.plane_inverse), std::begin(XJLOCA.symbol_inverse));
  XJLOCA.symbol_in_use = XJLOCA.plane_in_use;
  XJLOCA.symbol_inverse_due = 0;
}

void PLASYH(int32_t& n, int32_t& t, int32_t& stop) {
  stop = 0;
  // Text numbers from 30000 on name no stored text: no fill.
  if (t >= kFirstNoText || n < 2) return;
  int32_t length = 0, error = 0;
  SYMSTR(t, length, error);
  if (error != 0 || length <= 0) return;
  length = std::min(length, kMaxFillText);
  FixedText<kMaxFillText> text;
  text.assign(std::string_view(XJTMPC.stx.c, static_cast<size_t>(length)));
  double height = 0.0, width_factor = 0.0, obliquing = 0.0, c = 1.0, s = 0.0;
  int32_t font = 0, justification = 0;
  SYM_PROPS(t, height, width_factor, obliquing, c, s, font, justification);
  double w = 0.0, h = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
  XJSYWD(t, w, h, ix, iy, iz);
  double ox = 0.0, oy = 0.0;
  const int32_t k = IRJ_CONV(justification, oy);
  if (k != 0) ox = w / k;
  PLALOC(ix, iy, iz);
  double wm = 0.0, hm = 0.0;
  int32_t prefer_stroke = 0;
  SYMWID(text, length, wm, hm, prefer_stroke);
  // A cell of no size would never move on.
  if (!(std::fabs(w) > 0.0) || !(std::fabs(h) > 0.0)) return;

  int32_t zero = 0;
  bool copy_allowed = print_running() == 0 && MTRANQ(zero) == 0 && std::fabs(1.0 - c) < 1e-5 &&
                      export_running() == 0;
  int32_t pw = 0, ph = 0;
  if (copy_allowed) {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixel(0.0, 0.0, x0, y0);
    pixel(wm, hm, x1, y1);
    pw = x1 - x0 + 1;
    ph = y1 - y0 + 1;
  }

  // The boundary's box in the text's turned frame, and the insertion point.
  double ext[6];
  SETMAX(ext);
  const double* boundary = shared_point_buffer();
  for (int32_t i = 0; i < n; ++i) {
    double x = boundary[3 * i], y = boundary[3 * i + 1], z = boundary[3 * i + 2];
    CHKXYM(ext, x, y, z);
  }
  double xmax = -1e300, xmin = 1e300, ymax = -1e300, ymin = 1e300;
  for (double bx : {ext[0], ext[1]}) {
    for (double by : {ext[2], ext[3]}) {
      double x = bx, y = by;
      turn(c, -s, x, y);
      xmax = std::max(xmax, x);
      xmin = std::min(xmin, x);
      ymax = std::max(ymax, y);
      ymin = std::min(ymin, y);
    }
  }
  turn(c, -s, ix, iy);

  // The grid: the text centred in its cell, anchored at the stored text.
  double sx = 0.0, sy = 0.0;
  SYMSTA(text, length, sx, sy);
  sx -= (w - wm) / 2.0;
  sy -= (h - hm) / 2.0;
  turn(c, s, ox, oy);
  const double m = 2.0 * drawing_tolerance();
  double x0 = ix + ox + sx, y0 = iy + oy + sy;
  const double dx = x0 - xmin, dy = y0 - ymin;
  x0 -= (std::trunc(dx / w) + (dx > m ? 1 : 0)) * w;
  y0 -= (std::trunc(dy / h) + (dy > m ? 1 : 0)) * h;
  x0 += 2.0 * m;
  y0 += 2.0 * m;

  // A damaged drawing may ask for more cells than any screen shows (a tiny
  // text over a huge boundary): such a fill is left out, since it would
  // take hours to draw.
  const double across = (xmax - xmin) / std::fabs(w) + 2.0, down = (ymax - ymin) / std::fabs(h) + 2.0;
  if (!(across * down <= kMaxFillCells)) {
    ctrace_printf("PLASYH: a text fill of %g cells is left out\n", across * down);
    return;
  }

  double rotation = 0.0;
  GROTAN(rotation);
  if (std::fabs(rotation) > 1e-5) copy_allowed = false;
  const Grid grid{x0, y0, xmax, ymax, w, h, c, s};

  // Fewer cells than that may still take seconds to draw (hundreds of
  // thousands of small copies, or a boundary of many points): the cells that
  // the window test keeps, which are the ones tested and drawn, are counted
  // first, and a fill whose work is beyond the limit is left out.
  double tested = 0.0;
  bool count_allowed = copy_allowed;
  walk(grid, [&](double, double, double(*corner)[2]) {
    if (cell_in_view(corner, c, count_allowed)) tested += 1.0;
    return true;
  }, [] {});
  const double work = tested * (n + kCharacterWork * length);
  if (!(work <= kMaxFillWork)) {
    ctrace_printf("PLASYH: a text fill of %g cells over %d boundary points and %d characters is left out\n", tested, n,
                  length);
    entity_inside_flag() = entity_inside_saved();
    return;
  }

  bool first = true;
  double lx = 0.0, ly = 0.0;
  walk(grid, [&](double x, double y, double(*corner)[2]) {
    if (!cell_in_view(corner, c, copy_allowed)) return true;
    bool inside = false;
    int32_t clip = n, points = n, crossings = 0;
    if (crosses_boundary(n, corner)) {
      SYMCLI(clip);
    } else if (PTIN(points, corner[0][0], corner[0][1], crossings) == 1) {
      inside = true;
      int32_t off = 0;
      SYMCLI(off);
    } else if (x <= xmin && y <= ymin && x + w >= xmax && y + h >= ymax) {
      SYMCLI(clip);
    } else {
      return true;
    }
    double tx = x - sx, ty = y - sy;
    turn(c, s, tx, ty);
    tx += ox;
    ty += oy;
    const bool clean = inside && entity_inside_flag() == 1;
    if (copy_allowed && clean && !first) {
      int32_t fx = 0, fy = 0, to_x = 0, to_y = 0, copy = 0, view = 1, width = pw, tall = ph;
      pixel(lx, ly, fx, fy);
      pixel(x, y, to_x, to_y);
      blit_viewport(copy, width, tall, view, fx, fy, view, to_x, to_y);
    } else {
      first = !clean;
      const int32_t frame_set = XJLOCA.symbol_in_use;
      PLSYTR();
      double tz = 0.0;
      SYMDRW(text, length, tx, ty, tz, wm, hm, stop);
      XJLOCA.symbol_in_use = frame_set;
    }
    lx = x;
    ly = y;
    return stop == 0;
  }, [&] { first = true; });
  int32_t off = 0;
  SYMCLI(off);
  entity_inside_flag() = entity_inside_saved();
}
