// The drag preview: the capture of what a command draws once, and its replay
// at the cursor in complement mode (drawing it twice at one pixel erases it).
#include <cmath>

#include "database/name_words.h"
#include "database/upcalls.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

namespace {

constexpr double kNoPoint = -99999.0;
// Below this many values a draw that retraces a segment becomes a move; the
// search is quadratic.
constexpr int32_t kRetraceSearchLimit = 4000;

struct Pixel {
  int32_t x, y;
};

// True when the list holds a drawn segment between a and b (either order).
bool segment_listed(const std::vector<int32_t>& list, Pixel a, Pixel b) {
  for (size_t j = 3; j + 2 < list.size(); j += 3) {
    if (list[j] != 2) continue;
    const Pixel p{list[j - 2], list[j - 1]}, q{list[j + 1], list[j + 2]};
    if ((p.x == a.x && p.y == a.y && q.x == b.x && q.y == b.y) ||
        (p.x == b.x && p.y == b.y && q.x == a.x && q.y == a.y))
      return true;
  }
  return false;
}

// Builds the pixel list from the captured records; turn maps a record's
// world point to view pixels as reals.
template <typename Turn>
void build_pixel_list(DragCapture& c, Turn turn) {
  c.pixels.clear();
  Pixel last{-99999, -99999};
  const bool search = c.count < kRetraceSearchLimit;
  for (int32_t k = 0; k + 3 < c.count; k += 4) {
    double px = 0.0, py = 0.0;
    turn(c.values[k + 1], c.values[k + 2], c.values[k + 3], px, py);
    int32_t code = k == 0 ? 1 : NINT(c.values[k]);
    const Pixel p{NINT(px), NINT(py)};
    if (p.x == last.x && p.y == last.y) continue;
    if (search && code == 2 && segment_listed(c.pixels, last, p)) {
      // Drawn twice in complement mode the segment would vanish: move instead.
      code = 1;
      if (!c.pixels.empty() && c.pixels[c.pixels.size() - 3] == 1) c.pixels.resize(c.pixels.size() - 3);
    }
    c.pixels.insert(c.pixels.end(), {code, p.x, p.y});
    last = p;
  }
}

// Draws the pixel list shifted by (dx, dy) in complement mode.
void replay(const DragCapture& c, int32_t dx, int32_t dy) {
  int32_t mode = 2, style = 0, width = 1;
  LINMOD(mode);
  LINSTY(style);
  GLINWD(width);
  discard_polyline();
  for (size_t j = 0; j < c.pixels.size(); j += 3) {
    int32_t x = c.pixels[j + 1] + dx, y = c.pixels[j + 2] + dy;
    if (c.pixels[j] == 1 || j == 0)
      polyline_move(x, y);
    else
      polyline_draw(x, y);
  }
  flush_polyline();
  flush_drawing();
  mode = 0;
  LINMOD(mode);
}

void map_to_pixels(double x, double y, double z, double& px, double& py) { ZCNXY3(x, y, z, px, py); }

}  // namespace

DragCapture drag_capture_state;

void reset_drag_preview() {
  drag_capture().count = -99;
  drag_capture().replay_target = -99;
}

void PXFIL1(int32_t& code, double& x, double& y, double& z) {
  DragCapture& c = drag_capture();
  if (code == 0) {
    c.last[0] = x;
    c.last[1] = y;
    c.last[2] = z;
    return;
  }
  double p[3] = {x, y, z};
  double in[3] = {x, y, z};
  DTV4AG(in[0], in[1], in[2], p[0], p[1], p[2]);
  if (p[0] == c.last[0] && p[1] == c.last[1] && p[2] == c.last[2]) return;
  double value = code;
  PCFILB(value);
  for (int i = 0; i < 3; ++i) {
    PCFILB(p[i]);
    c.last[i] = p[i];
  }
}

void PCFILB(double& value) {
  DragCapture& c = drag_capture();
  if (c.count < 0 || c.count >= kDragCaptureCapacity) return;
  // The buffer never shrinks, so a capture enabled again finds its values.
  const auto at = static_cast<size_t>(c.count);
  if (at < c.values.size())
    c.values[at] = static_cast<float>(value);
  else
    c.values.push_back(static_cast<float>(value));
  ++c.count;
}

void PCFLUSH() {
  DragCapture& c = drag_capture();
  if (c.on == 0) return;
  c.on = 0;
  flush_drawing();
  int32_t zero = 0;
  double none = kNoPoint;
  PXFIL1(zero, none, none, none);
}

void RAMDRW(int32_t& ix, int32_t& iy) {
  if (drag_capture().rotate != 0)
    RAMDRW_ROT(ix, iy);
  else
    RAMDRW_MOV(ix, iy);
}

void RAMDRW_MOV(int32_t& ix, int32_t& iy) {
  DragCapture& c = drag_capture();
  const int32_t target = IGETVP();
  if (target != c.replay_target) {
    build_pixel_list(c, map_to_pixels);
    c.replay_target = target;
  }
  double bx = 0.0, by = 0.0;
  ZCNXY3(XJCMG.XBASE, XJCMG.YBASE, XJCMG.ZBASE, bx, by);
  replay(c, ix - NINT(bx), iy - NINT(by));
}

void RAMDRW_ROT(int32_t& ix, int32_t& iy) {
  DragCapture& c = drag_capture();
  double wx = 0.0, wy = 0.0, dist = 0.0, angle = 0.0;
  ZCNIXY(ix, iy, wx, wy);
  DISANG(XJCMG.XBASE, XJCMG.YBASE, wx, wy, dist, angle);
  if (dist < 0.0001) {
    double degrees = -drawing_view_rotation();
    angle = RADIAN(degrees);
  }
  double s = 0.0, co = 1.0;
  int32_t k = 0;
  Q_SINCOS(angle, s, co, k);
  const double bx = XJCMG.XBASE, by = XJCMG.YBASE;
  build_pixel_list(c, [&](double x, double y, double, double& px, double& py) {
    double u = x - bx, v = y - by, zero = 0.0;
    UTRAN(u, v, s, co);
    u += bx;
    v += by;
    ZCNXY3(u, v, zero, px, py);
  });
  c.replay_target = IGETVP();
  replay(c, 0, 0);
}
