#include "display/circle_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "database/add_points_lines.h"
#include "database/circles_through_points.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/circle_points.h"
#include "display/upcalls.h"
#include "geometry/plane_geometry.h"
#include "geometry/shared_constants.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/block_display_list.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/direct_draws.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/pixel_mapping.h"
#include "graphics/view_output.h"
#include "runtime/clip.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/packed_words.h"
#include "text/upcalls.h"

CircleDrawModes circle_draw_modes;

namespace {

constexpr double kTinyOnScreen = static_cast<double>(0.01f);
constexpr double kTinySingle = static_cast<double>(0.2f);
constexpr double kSameRadius = static_cast<double>(0.01f);
constexpr int32_t kImportConverting = 2;
constexpr int32_t kBackgroundBitmapTarget = 10;

bool capturing_preview() { return drag_capture().count >= 0; }

// True while the last CIRDRW drew its chords by the fused pixel walk and did
// nothing else to the device: no other draw, no pen, width or mode set.
bool circle_drawn_by_pixel_walk_only = false;
// Set by a walk of circles for the CIRDRW it calls next when it kept the line
// state of the circle before (see draw_walked_circle()).
bool circle_line_state_kept = false;

// The circle's own thick-outline width, in drawing units.
double record_width() { return XJCIRC.rec.dbl(circle_word::kSpareLength); }

// The segment code: the low half of the segment word, signed.
int32_t segment_code() {
  return static_cast<int16_t>(static_cast<uint16_t>(XJCIRC.rec.word(circle_word::kSegments) & 0xffff));
}

bool extents_unset() { return XJCIRC.rec.dbl(circle_word::kExtents) <= static_cast<double>(-1e13f); }

void record_circle_extents(double* ext) {
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
}

// The clip-window test of a circle: false when it is wholly outside.
bool inside_clip_window(bool printing) {
  if (capturing_preview()) return true;
  if (inside_window_flag() != 0) {
    entity_inside_flag() = 1;
    return true;
  }
  int32_t result = 1;
  if (!extents_unset()) {
    double ext[6];
    record_circle_extents(ext);
    GCHEC3(ext, result);
  }
  if (result == 0 && !printing) return false;
  if (result < 0) entity_inside_flag() = 1;
  return true;
}

void record_call(int32_t opcode, double x, double y, double z) {
  if (block_list_recording() != 0) PXFIL2(opcode, x, y, z);
}

// The thick outline: the whole ellipse inscribed in the pixel box of the
// circle, drawn by the device with a pen of the outline's width.
void thick_outline(double cx, double cy, double sx, double sy, double width) {
  if (XJFCIR.IFASKD != 0) return;
  const double scale = reference_scale();
  const double r = PTDIS(cx, cy, sx, sy) * scale;
  double z = 0.0, vx = 0.0, vy = 0.0;
  SCRPTY(cx, cy, z, vx, vy);
  double x0 = vx - r, y0 = vy - r, x1 = vx + r, y1 = vy + r;
  int32_t ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  ZCONXY(x0, y0, ix0, iy0);
  ZCONXY(x1, y1, ix1, iy1);
  double pixels = std::trunc(scale * XJGSCA.SX * width);
  draw_arc(ix0, iy0, ix1, iy1, pixels);
}

// The chord from the previous point to (x, y, z) in world: its crossings
// with the selection fence appended to the hit table.
void collect_crossings(double& px, double& py, double x, double y, double z) {
  CircleDrawModes& m = circle_draw_modes;
  SCRPTZ(x, y, z);
  int32_t n = m.fence_count;
  const double* fence = m.fence;
  if (n < 1 || fence == nullptr) {
    n = 5;
    fence = m.rectangle;
  }
  int32_t capacity = kCircleHitCapacity - m.hit_count, found = 0;
  if (capacity > 0) {
    INTSC0(n, fence, px, py, x, y, m.hits + 2 * m.hit_count, capacity, found);
    m.hit_count += found;
  }
  px = x;
  py = y;
}

// Widens the extents of the plane record in XJPLAN by a point.
void widen_plane(double x, double y, double z) {
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
  CHKXYM(ext, x, y, z);
  for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
}

// The extents of an arc or ellipse whose record has none, from its drawn
// points (in world).
struct DrawnExtents {
  bool on = false;
  double ext[6] = {};
  void widen(double x, double y, double z) {
    if (on) CHKXYM(ext, x, y, z);
  }
};

// Stores new extents into circle n as stored: what the drawers changed in the
// buffer (a frame angle ignored for drawing) is not written with them.
void store_extents(int32_t n, const double* ext) {
  XJCIRC.current = 0;
  GSTCIR(n);
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
  PSTCIR(n);
}

// A full circle's extents: the square centre +- r in its plane (the import's
// builder), stored into circle n as stored; the drawing extents take them in.
void store_square_extents(int32_t n, double cx, double cy, double r) {
  XJCIRC.current = 0;
  GSTCIR(n);
  CIRCLE_EXTENTS(cx, cy, r);
  PSTCIR(n);
  double ext[6];
  record_circle_extents(ext);
  CHKXY1(ext);
}

// What one circle draw leaves behind in the line-type machinery.
struct CircleLineType {
  int32_t ltype = 0;
  void begin(int32_t circle) {
    XJCML1.circle = circle;
    ltype = XJCML.ltype;
    XJCML.pattern_ltype = 0;
    SET_XPEN0();
  }
  void end() {
    XJCML.ltype = ltype;
    XJCML1.circle = 0;
    XJCML1.no_fit = 0;
    XJCML1.fitted = 0;
    XJCML1.complex_around_circle = 0;
    int32_t off = 0;
    LINCON(off);
    entity_inside_flag() = entity_inside_saved();
    flush_polyline();
  }
};

// True when every point of a chord walk maps within +-1e8 pixels, a tenth
// of the limit beyond which a mapped point is rounded by NINT(): the walk
// about (ox, oy) at height oz with radii and their growth within reach
// (turned by the ellipse's axis when turned, viewed by the view matrix t
// when not null) keeps its coordinates within these bounds, with room for
// the cosine and sine rounded at every step and for the sums' rounding. A
// bound of no number fails.
bool walk_maps_within_limits(double ox, double oy, double oz, double reach, bool turned, const double* t,
                             const DirectPixelRun& run) {
  const double r = (turned ? 4.0 : 2.0) * reach;
  double u = std::fabs(ox) + r, v = std::fabs(oy) + r;
  if (t != nullptr) {
    const double x = u, y = v, z = std::fabs(oz);
    u = std::fabs(t[0]) * x + std::fabs(t[1]) * y + std::fabs(t[2]) * z + std::fabs(t[3]);
    v = std::fabs(t[4]) * x + std::fabs(t[5]) * y + std::fabs(t[6]) * z + std::fabs(t[7]);
  }
  return (u + std::fabs(run.x0)) * std::fabs(run.sx) < 1e8 && (v + std::fabs(run.y0)) * std::fabs(run.sy) < 1e8;
}

// LINST3 of (x, y, z) where the pen's draws reach the pen straight (no
// export, list or capture, within the limits), with a solid line type and
// an unturned plan: the line type's start (LINSTA of the point, or of its
// view position in a 3-D view) and the pen's move to the point's pixel (px,
// py). Its position in the view is left to the caller's pen run, which sets
// it when it ends, and the polyline point of the move to the end of the
// circle, which empties the polyline without a draw.
void start_pixel_of_line(double x, double y, double z, int32_t& px, int32_t& py) {
  double u = x, v = y;
  if (XJM11.view_mode != 0) SCRPTY(x, y, z, u, v);
  XJCML1.fit_factor = 1.0;
  map_unturned_to_pixel(u, v, px, py);
}

// Two pixel pairs alike.
bool same_pixel(IntPair a, IntPair b) { return __builtin_bit_cast(int64_t, a) == __builtin_bit_cast(int64_t, b); }

void set_pens_from_record() {
  int32_t zero = 0;
  LINSN3(zero);
  int32_t pen = XJCIRC.rec.word(circle_word::kPen), attr = XJCIRC.rec.word(circle_word::kLayer);
  LINSN2(pen, attr);
}

// The drawing of one loaded circle from its points; shared by both drawers.
struct CircleCall {
  int32_t number = 0;  // |circle|
  int32_t centre = 0, start = 0, end = 0, axis = 0;
  double ratio = 1.0;
  double cx = 0, cy = 0, cz = 0, sx = 0, sy = 0, sz = 0, ex = 0, ey = 0, ez = 0;
  double radius = 0.0;

  bool load(int32_t circle) {
    number = std::abs(circle);
    int32_t zero = 0;
    XJCPTS(number, centre, start, end, axis, zero, ratio);
    if (centre == 0) return false;
    circle_frame_of_loaded(centre);
    GETPCC(centre, cx, cy, cz);
    GETPCC(start, sx, sy, sz);
    radius = PTDIS(cx, cy, sx, sy);
    return true;
  }
  // False for an arc whose end lies on its start.
  bool read_end(double& sweep) {
    if (end == start) {
      // A full circle: its end is its start point, already read.
      ex = sx;
      ey = sy;
      ez = sz;
      sweep = kTwoPi;
      return true;
    }
    GETPCC(end, ex, ey, ez);
    sweep = 0.0;
    return !(ex == sx && ey == sy && ez == sz);
  }
  void draw(double sweep, int32_t reverse) {
    double ax = sx, ay = sy, az = sz;
    if (axis != 0 && axis != start) GETPCC(axis, ax, ay, az);
    int32_t passed = number;
    if (ratio == 1.0 && sweep == kTwoPi && extents_unset()) {
      store_square_extents(number, cx, cy, radius);
      passed = 0;
    }
    int32_t code = segment_code();
    double width = record_width();
    int32_t attr = XJCIRC.rec.word(circle_word::kLayer);
    if (XJCML.ltype > 8 && IGET_DIRECTION(attr) != 0) reverse = reverse != 0 ? 0 : 1;
    CircleLineType lt;
    lt.begin(number);
    CIRDRW(passed, sweep, ratio, cx, cy, cz, sx, sy, sz, ex, ey, ez, ax, ay, az, code, width, reverse);
    lt.end();
  }
};

// ---- The steps of CIRDRW ---------------------------------------------------

// A block display list being recorded keeps the call itself: seven records
// that its replay turns into this CIRDRW again.
void record_circle_call(int32_t circle, double sweep, double ratio, double cx, double cy, double cz, double sx,
                        double sy, double sz, double ex, double ey, double ez, double ax, double ay, double az,
                        int32_t code, double width, int32_t reverse) {
  if (block_list_recording() == 0) return;
  record_call(list_op::kCircleFirst, circle, sweep, ratio);
  record_call(list_op::kCircleCentre, cx, cy, cz);
  record_call(list_op::kCircleStartPoint, sx, sy, sz);
  record_call(list_op::kCircleEndPoint, ex, ey, ez);
  record_call(list_op::kCircleAxis, ax, ay, az);
  record_call(list_op::kCircleLast, code, width, reverse);
  record_call(list_op::kCircleEnd, 0.0, 0.0, 0.0);
}

// The ellipse in the circle's frame: where the walk starts on it (parameter
// t0 with its cosine and sine), its radii along and across its axis, the
// axis's direction phi (unrotated when it lies along x), the larger radius
// and the radius's growth over the sweep (a spiral arc's).
struct EllipseFrame {
  double t0 = 0.0, c0 = 1.0, s0 = 0.0, r = 0.0, phi = 0.0;
  double sin_phi = 0.0, cos_phi = 1.0;
  int32_t unrotated = 0;
  double ra = 0.0, rb = 0.0, rmax = 0.0, dr = 0.0;
};

// The frame of a circle (ratio 1) from its centre and start point, or of an
// ellipse from its centre, axis point and start point.
EllipseFrame ellipse_frame(double ratio, double cx, double cy, double sx, double sy, double ax, double ay) {
  EllipseFrame f;
  if (ratio == 1.0) {
    DISANG(cx, cy, sx, sy, f.r, f.phi);
  } else {
    EANGLE(ax, ay, sx, sy, cx, cy, f.t0, ratio);
    f.c0 = std::cos(f.t0);
    f.s0 = std::sin(f.t0);
    DISANG(cx, cy, ax, ay, f.r, f.phi);
  }
  Q_SINCOS(f.phi, f.sin_phi, f.cos_phi, f.unrotated);
  f.ra = f.r;
  f.rb = ratio * f.r;
  f.rmax = std::max(std::fabs(f.ra), std::fabs(f.rb));
  return f;
}

// The sweep of an arc, from its end point. A circle's end off its radius
// makes a quarter or three-quarter ellipse, any other sweep a spiral. False
// for an end point that is no number.
bool arc_limits(EllipseFrame& f, double& sweep, double ratio, double cx, double cy, double sx, double sy, double ex,
                double ey, double ax, double ay, double unit) {
  if (ratio == 1.0) {
    // PROANG from start to end, whose start direction is phi.
    sweep = sx == ex && sy == ey ? 0.0 : swept_from_direction(f.phi, ex, ey, cx, cy);
    if (std::isnan(sweep)) return false;
    double re = PTDIS(cx, cy, ex, ey);
    if (std::fabs(re - f.r) < kSameRadius * unit) re = f.r;
    f.rmax = std::max(f.rmax, re);
    const int32_t d90 = static_cast<int32_t>(std::fabs(sweep) / kDegreeFactor + 0.5);
    if (d90 == 90 || d90 == 270) {
      f.rb = re;  // a quarter or three-quarter ellipse
    } else {
      f.dr = re - f.r;  // a spiral
    }
  } else {
    double te = 0.0;
    EANGLE(ax, ay, ex, ey, cx, cy, te, ratio);
    sweep = te - f.t0;
    if (std::isnan(sweep)) return false;
    if (sweep < 0.0) sweep += kTwoPi;
  }
  return true;
}

// A walk drawn in reverse starts at the end point (fx, fy) and turns back
// over the sweep, its radii growing the other way.
void reverse_walk(EllipseFrame& f, double& sweep, double& fx, double& fy, double ex, double ey) {
  fx = ex;
  fy = ey;
  f.t0 += sweep;
  if (f.t0 > kTwoPi) f.t0 -= kTwoPi;
  f.c0 = std::cos(f.t0);
  f.s0 = std::sin(f.t0);
  f.ra += f.dr;
  f.rb += f.dr;
  sweep = -sweep;
  f.dr = -f.dr;
}

// Widening unset extents of an arc or ellipse from its drawn points lets
// the window test cull it next time: on for a circle of its own record (not
// one of a symbol's) with unset extents, unless crossings are collected.
DrawnExtents extents_to_widen(int32_t& circle, bool crossing) {
  DrawnExtents drawn;
  if (circle > 0 && IN_REFSYM() == 0) {
    GSTCIR(circle);
    if (extents_unset() && !crossing) {
      drawn.on = true;
      for (int32_t i = 0; i < 6; ++i) drawn.ext[i] = kUnsetExtents[i];
    }
  }
  return drawn;
}

// The walk over the chords' ends. Taken by value by each way of drawing, so
// that the chord loop keeps its values in registers.
struct ChordWalk {
  double c = 1.0, s = 0.0;    // the cosine and sine of the walk's parameter
  double cs = 1.0, ss = 0.0;  // of its step
  double ra = 0.0, rb = 0.0, dr_step = 0.0;
  double cos_phi = 1.0, sin_phi = 0.0;
  int32_t unrotated = 0;
  double ox = 0.0, oy = 0.0, oz = 0.0;  // the centre
  double start_x = 0.0, start_y = 0.0;

  // Point i of the walk in the circle's frame: the start, then each chord's
  // end (each call with i > 1 takes the walk one step on).
  void point(int32_t i, double& x, double& y, double& z) {
    x = start_x;
    y = start_y;
    z = oz;
    if (i > 1) {
      ra += dr_step;
      rb += dr_step;
      const double cn = cs * c - s * ss;
      s = c * ss + cs * s;
      c = cn;
      x = ra * c;
      y = rb * s;
      if (unrotated == 0) {
        const double xr = x * cos_phi - y * sin_phi;
        y = x * sin_phi + y * cos_phi;
        x = xr;
      }
      x += ox;
      y += oy;
    }
  }
};

// The walk of n chords over the sweep from (fx, fy).
ChordWalk chord_walk(const EllipseFrame& f, double sweep, int32_t n, double cx, double cy, double cz, double fx,
                     double fy) {
  ChordWalk w;
  const double step = sweep / n;
  // Circles of one size share the step (a drawing's circles come in a few
  // sizes, drawn in turn).
  static thread_local SinesCosinesKept kept_steps;
  kept_steps.get(step, w.ss, w.cs);
  w.c = f.c0;
  w.s = f.s0;
  w.ra = f.ra;
  w.rb = f.rb;
  w.dr_step = f.dr / n;
  w.cos_phi = f.cos_phi;
  w.sin_phi = f.sin_phi;
  w.unrotated = f.unrotated;
  w.ox = cx;
  w.oy = cy;
  w.oz = cz;
  w.start_x = fx;
  w.start_y = fy;
  return w;
}

// The chords by the fused pixel walk: the walk of ChordWalk::point(), the
// 3-D view of the run's draws and the mapping, in (x, y) pairs: the same
// operations in the same order on each coordinate, so the same pixels; the
// start (point 1) is where LINST3 left the pen. One instance for each
// combination of a turned ellipse axis, a 3-D view and growing radii, so that
// no test is left in the loop.
template <bool kTurned, bool kIn3d, bool kGrows>
void walk_pixels(const ChordWalk& w, int32_t n, const double* t, const DirectPixelRun& run, bool clipped) {
  //   (c, s) <- (cs * c - s * ss, cs * s + c * ss)
  const DoublePair step_c = {w.cs, w.cs}, step_s = {-w.ss, w.ss}, grow = {w.dr_step, w.dr_step};
  //   (x, y) <- (x * cos_phi - y * sin_phi, x * sin_phi + y * cos_phi)
  const DoublePair turn_x = {w.cos_phi, w.sin_phi}, turn_y = {-w.sin_phi, w.cos_phi};
  //   (u, v) <- (t0 x + t1 y + t2 z + t3, t4 x + t5 y + t6 z + t7), z = oz
  const DoublePair view_x = {t[0], t[4]}, view_y = {t[1], t[5]}, view_z = {t[2] * w.oz, t[6] * w.oz};
  const DoublePair view_shift = {t[3], t[7]};
  const DoublePair centre = {w.ox, w.oy}, view_origin = {run.x0, run.y0}, scale = {run.sx, run.sy};
  DoublePair cosine_sine = {w.c, w.s}, radii = {w.ra, w.rb}, uv = {w.start_x, w.start_y};
  // The pixel of the walk's next point (all lie within the limits of
  // round_near_pixel_pair()).
  const auto next_pixel = [&] {
    if constexpr (kGrows) radii += grow;
    cosine_sine = step_c * cosine_sine + __builtin_shufflevector(cosine_sine, cosine_sine, 1, 0) * step_s;
    DoublePair xy = radii * cosine_sine;
    if constexpr (kTurned) xy = DoublePair{xy[0], xy[0]} * turn_x + DoublePair{xy[1], xy[1]} * turn_y;
    xy += centre;
    if constexpr (kIn3d)
      uv = DoublePair{xy[0], xy[0]} * view_x + DoublePair{xy[1], xy[1]} * view_y + view_z + view_shift;
    else
      uv = xy;
    return round_near_pixel_pair((uv - view_origin) * scale);
  };
  // The pixels drawn to, gathered and drawn a batch at a time (nothing else
  // draws in between). The first chord is always drawn; a later end on the
  // last pixel drawn to only moves the pen.
  constexpr int32_t kBatch = 64;
  IntPair to[kBatch];
  IntPair from = {run.px, run.py};
  to[0] = next_pixel();
  int32_t count = 1;
  for (int32_t left = n - 1; left > 0; --left) {  // points 3 to n + 1
    const IntPair p = next_pixel();
    if (same_pixel(p, to[count - 1])) continue;
    if (count == kBatch) {
      direct_lines(from[0], from[1], to, count);
      from = to[count - 1];
      count = 0;
    }
    to[count++] = p;
  }
  direct_lines(from[0], from[1], to, count);
  // The pen in view coordinates, as the run's draws leave it (the engine's
  // clipped draws leave its pixel where it was).
  if (clipped) {
    XJGSCA.XPEN = uv[0];
    XJGSCA.YPEN = uv[1];
  } else {
    DirectPixelRun::end(to[count - 1][0], to[count - 1][1], uv[0], uv[1]);
  }
}

// Where the engine clips each draw: the run for a walk that lies wholly in
// the clip rectangle, from the pixel of the pen's place. The engine's clip
// then leaves every chord as it is, so each draw comes to the line between
// its ends' pixels (see begin_clipped_pixel_run()). Every point of the walk
// lies within reach of the centre (a hundredth more covers the rounding of
// the walk's steps and of the centre added); in a 3-D view its view position
// lies within the reach taken through the view's matrix of the centre's
// (with room for the rounding of the sums), and the mapping keeps the order
// of coordinates, so the mapped corners of that box bound them all. The
// chords then go in one batch of the pen's draws, as
// draw_chords_in_batches() gives them for at most 64; false (nothing drawn)
// for more, or where anything lies outside.
bool begin_clipped_walk(const ChordWalk& w, int32_t n, double reach, const double* t, DirectPixelRun& run) {
  if (n > 64 || !begin_clipped_pixel_run(run)) return false;
  const double r = 1.01 * reach + 1e-12 * (std::fabs(w.ox) + std::fabs(w.oy));
  double cu = w.ox, cv = w.oy, ru = r, rv = r;
  if (t != nullptr) {
    const double ax = std::fabs(w.ox) + r, ay = std::fabs(w.oy) + r, az = std::fabs(w.oz);
    cu = t[0] * w.ox + t[1] * w.oy + t[2] * w.oz + t[3];
    cv = t[4] * w.ox + t[5] * w.oy + t[6] * w.oz + t[7];
    ru = (std::fabs(t[0]) + std::fabs(t[1])) * r +
         1e-12 * (std::fabs(t[0]) * ax + std::fabs(t[1]) * ay + std::fabs(t[2]) * az + std::fabs(t[3]));
    rv = (std::fabs(t[4]) + std::fabs(t[5])) * r +
         1e-12 * (std::fabs(t[4]) * ax + std::fabs(t[5]) * ay + std::fabs(t[6]) * az + std::fabs(t[7]));
  }
  const double u0 = (cu - ru - run.x0) * run.sx, u1 = (cu + ru - run.x0) * run.sx;
  const double v0 = (cv - rv - run.y0) * run.sy, v1 = (cv + rv - run.y0) * run.sy;
  const double pu = (XJGSCA.XPEN - run.x0) * run.sx, pv = (XJGSCA.YPEN - run.y0) * run.sy;
  if (!clip_rect_holds(u0, v0) || !clip_rect_holds(u1, v1) || !clip_rect_holds(pu, pv)) return false;
  run.px = NINT(pu);
  run.py = NINT(pv);
  return true;
}

// The chords by the fused pixel walk where the pen's draws reach the device
// straight and every point maps within the limits; false, with nothing
// drawn, where they do not. dr is the radius's growth over the sweep; (wx,
// wy, wz) the start in world, where LINST3 leaves the pen in a kept line
// state.
bool draw_by_pixel_walk(const ChordWalk& w, int32_t n, double dr, bool state_kept, double wx, double wy,
                        double wz) {
  DirectPixelRun run;
  const double* t = XJM11.view_matrix;
  const bool turned = w.unrotated == 0, in_3d = XJM11.view_mode != 0;
  const double reach = std::max(std::fabs(w.ra), std::fabs(w.rb)) + std::fabs(dr);
  bool clipped = false;
  if (!run.begin()) {
    if (state_kept || !begin_clipped_walk(w, n, reach, in_3d ? t : nullptr, run)) return false;
    clipped = true;
  }
  if (!walk_maps_within_limits(w.ox, w.oy, w.oz, reach, turned, in_3d ? t : nullptr, run)) return false;
  if (state_kept) start_pixel_of_line(wx, wy, wz, run.px, run.py);
  // Radii that the growth leaves bit for bit the same once (all but a
  // spiral's) stay the same at every step: the loop leaves the sum out.
  const DoublePair radii = {w.ra, w.rb}, grown = radii + DoublePair{w.dr_step, w.dr_step};
  const bool grows = std::memcmp(&radii, &grown, sizeof radii) != 0;
  if (turned) {
    if (in_3d)
      grows ? walk_pixels<true, true, true>(w, n, t, run, clipped)
            : walk_pixels<true, true, false>(w, n, t, run, clipped);
    else
      grows ? walk_pixels<true, false, true>(w, n, t, run, clipped)
            : walk_pixels<true, false, false>(w, n, t, run, clipped);
  } else {
    if (in_3d)
      grows ? walk_pixels<false, true, true>(w, n, t, run, clipped)
            : walk_pixels<false, true, false>(w, n, t, run, clipped);
    else
      grows ? walk_pixels<false, false, true>(w, n, t, run, clipped)
            : walk_pixels<false, false, false>(w, n, t, run, clipped);
  }
  return true;
}

// The chords' ends drawn a batch at a time as one run of the pen, each taken
// to world in a frame and widening the drawn extents.
void draw_chords_in_batches(ChordWalk w, int32_t n, bool framed, DrawnExtents& drawn, PenRun& pen) {
  constexpr int32_t kBatch = 64;
  double xs[kBatch], ys[kBatch], zs[kBatch];
  {
    double x = 0.0, y = 0.0, z = 0.0;
    w.point(1, x, y, z);
    CIRGLO(x, y, z);
    drawn.widen(x, y, z);
  }
  for (int32_t first = 2; first <= n + 1; first += kBatch) {
    const int32_t count = std::min(kBatch, n + 2 - first);
    for (int32_t k = 0; k < count; ++k) {
      w.point(first + k, xs[k], ys[k], zs[k]);
      if (framed) CIRGLO(xs[k], ys[k], zs[k]);
      drawn.widen(xs[k], ys[k], zs[k]);
    }
    pen.draw_points(xs, ys, zs, count);
  }
}

// Every point of the walk in turn, taken to world, then: a point of the
// circle conversion (joined to the one before by a line), a chord whose
// crossings with the selection fence are collected, or a chord drawn (the
// plane's extents and the drawn extents widened by its end).
void walk_chords_one_by_one(ChordWalk w, int32_t n, bool converting, bool crossing, DrawnExtents& drawn,
                            PenRun& pen) {
  const CircleDrawModes& m = circle_draw_modes;
  double px = 0.0, py = 0.0;  // the previous point in view coordinates
  int32_t previous = 0;       // the previous point's number (conversion)
  for (int32_t i = 1; i <= n + 1; ++i) {
    double x = 0.0, y = 0.0, z = 0.0;
    w.point(i, x, y, z);
    CIRGLO(x, y, z);
    if (converting) {
      int32_t p = 0;
      float tol = -0.01f;
      GSETPT(x, y, z, p, tol);
      if (i > 1 && p != 0 && previous != 0 && p != previous) {
        int32_t pts[2] = {previous, p}, line = 0, ierr = 0;
        GADDLN(pts, line, ierr);
      }
      previous = p;
    } else if (crossing) {
      if (i == 1) {
        px = x;
        py = y;
        double zz = z;
        SCRPTZ(px, py, zz);
      } else {
        collect_crossings(px, py, x, y, z);
      }
    } else {
      if (i > 1) pen.draw(x, y, z);
      if (m.plane_extents != 0) widen_plane(x, y, z);
      drawn.widen(x, y, z);
    }
  }
}

}  // namespace

void SET_XPEN0() {
  double zero = 0.0;
  record_call(list_op::kFrameAngles, zero, zero, zero);
  XJCML1.position = 0.0;
  XJCML1.start_x = XJCML1.start_y = 0.0;
  XJGSCA.XPEN3 = XJGSCA.YPEN3 = XJGSCA.ZPEN3 = 0.0;
  XJCML.pattern_ltype = 0;
}

void XJWCA0(int32_t& circle, int32_t& reverse) {
  CirclePensKept none;
  draw_walked_circle(circle, reverse, none);
}

void draw_walked_circle(int32_t& circle, int32_t& reverse, CirclePensKept& kept) {
  CircleCall call;
  if (!call.load(circle)) return;
  const bool printing = print_running() != 0;
  const double tolerance = drawing_tolerance();
  if (call.radius < kTinyOnScreen * tolerance && IN_REFSYM() == 0 && !printing) return;
  if (!inside_clip_window(printing)) return;
  double sweep = 0.0;
  if (!call.read_end(sweep)) {
    entity_inside_flag() = entity_inside_saved();
    return;
  }
  const int32_t pen = XJCIRC.rec.word(circle_word::kPen), attr = XJCIRC.rec.word(circle_word::kLayer);
  const bool keep = kept.in_force && pen == kept.pen && attr == kept.attr;
  if (!keep) set_pens_from_record();
  int32_t on = 1;
  LINCON(on);
  circle_line_state_kept = keep;
  call.draw(sweep, reverse);
  circle_line_state_kept = false;
  // The line state these pens set is still in force after a solid circle
  // whose chords went to the pixels by the fused walk alone (it sets no pen,
  // width or mode and draws nothing else) on the background bitmap or into
  // another context than the screen's, an image being rendered (where no
  // cross-hair is taken off with a pen of its own: only the screen's
  // drawing does that), outside a print and a display list being recorded
  // (which records each setting).
  const bool no_crosshair = XJCMG.IVPCUR == kBackgroundBitmapTarget ||
                            graphics_device.output_dc != &graphics_device.screen;
  kept.in_force = circle_drawn_by_pixel_walk_only && no_crosshair && !printing && XJCML.ltype == 0 &&
                  block_list_recording() == 0;
  kept.pen = pen;
  kept.attr = attr;
}

void XJWCA2(int32_t& circle, int32_t& startpoint, int32_t& keeppen) {
  const int32_t target = IGETVP();
  CircleCall call;
  if (call.load(circle)) {
    int32_t reverse = (startpoint != 0 && startpoint != call.start) ? 1 : 0;
    const double tolerance = drawing_tolerance();
    const bool keep_tiny = IN_REFSYM() != 0 || import_state_word() == kImportConverting;
    double sweep = 0.0;
    if ((call.radius >= kTinySingle * tolerance || keep_tiny) && call.read_end(sweep) &&
        inside_clip_window(print_running() != 0)) {
      if (keeppen == 0) set_pens_from_record();
      int32_t on = 1;
      LINCON(on);
      call.draw(sweep, reverse);
    } else {
      entity_inside_flag() = entity_inside_saved();
    }
  }
  if (IGETVP() != target) {
    int32_t t = target;
    SELVP(t);
  }
}

void XJWCA(int32_t& n) {
  int32_t start = 0, keep = 0;
  XJWCA2(n, start, keep);
}

void set_circle_conversion(int32_t on) { circle_draw_modes.conversion = on; }

int32_t circle_chord_count(double sweep, double rmax, int32_t code, double unit, double dot, bool full,
                           bool printing, bool converting, bool import_converting) {
  const double deg = std::fabs(sweep) / kDegreeFactor;
  const int32_t c = code == 0 ? 25 : code;
  const int32_t whole_degrees = static_cast<int32_t>(deg);
  int32_t n = 0, m = 0;
  if (c < 25) {
    n = m = c;
  } else {
    const double length = std::fabs(sweep) * rmax / unit;
    // Lengths beyond the integer range are as long as the longest.
    const int32_t l = length < 2.0e9 ? static_cast<int32_t>(length) : 2000000000;
    m = std::max(l, full ? 48 : 24);
    if (printing) {
      // Paper takes the curve as vectors at the printer's resolution: chords
      // that stray at most a quarter of a printer dot from the curve look
      // the same as finer ones, and a drawing of many small circles printed
      // at 2400 dots per inch was spending most of its time and PDF bytes on
      // chords a dot long (three per dot of the circumference before).
      // However small the curve, no chord spans more than an eighth of a
      // turn: a circle of a few dots is an octagon, not a square.
      const double radius = rmax / dot;
      const double half_step =
          std::min(kTwoPi / 16.0, radius > 0.125 ? std::acos(1.0 - 0.25 / radius) : kTwoPi);
      const double fitting = std::ceil(std::fabs(sweep) / (2.0 * half_step) - 1e-9);
      const int64_t wanted = fitting < 2.0e9 ? static_cast<int64_t>(fitting) : 2000000000LL;
      // At most three chords a dot of the curve's length.
      const double dots = std::fabs(sweep) * radius;
      const int64_t dots_long = std::max<int64_t>(dots < 2.0e9 ? static_cast<int64_t>(dots) : 2000000000LL,
                                                  full ? 48 : 24);
      n = static_cast<int32_t>(std::min<int64_t>({wanted, 3LL * dots_long, 10LL * whole_degrees + 1}));
      if (!import_converting) return std::max(n, 1);
    } else {
      if (!converting) {
        if (m > 480)
          m = m / 16 + 53;
        else if (m > 160)
          m = m / 8 + 23;
        else if (m > 48)
          m = m / 4 + 13;
        else if (m > 24)
          m = m / 3 + 9;
        else if (m > 8)
          m = m / 2 + 5;
      }
      n = std::min(m, 5 * whole_degrees + 1);
    }
  }
  if (import_converting) {
    const int32_t k = std::min(static_cast<int32_t>(deg + 0.5) + 1, 48);
    n = std::max(m, k);
  }
  n = std::max(n, 1);
  return std::max(n, 24);
}

void CIRDRW(int32_t& circle, double& sweep, double& ratio, double& cx, double& cy, double& cz, double& sx,
            double& sy, double& sz, double& ex, double& ey, double& ez, double& ax, double& ay, double& az,
            int32_t& code, double& width, int32_t& reverse) {
  circle_drawn_by_pixel_walk_only = false;
  // The line state kept from a circle drawn by the fused walk alone: solid,
  // and nothing waits in the device's polyline (that circle's end emptied it).
  const bool state_kept = circle_line_state_kept;
  circle_line_state_kept = false;
  // Record: the call itself; the chords are not recorded again.
  record_circle_call(circle, sweep, ratio, cx, cy, cz, sx, sy, sz, ex, ey, ez, ax, ay, az, code, width, reverse);
  const SuspendedRecording chords_not_recorded;
  const double unit = display_scale_unit() * arc_coarseness() / reference_scale();
  // The device's dot in the circle's units: the printer's pixels per drawing
  // unit, through the reference being drawn. The display scale unit is no
  // dot on paper (at 2400 dpi it spans some 180 of them).
  const double dots_per_unit = XJGSCA.SX * reference_scale();
  const double dot = dots_per_unit > 0.0 && std::isfinite(dots_per_unit) ? 1.0 / dots_per_unit : unit;
  const bool printing = print_running() != 0;
  const CircleDrawModes& m = circle_draw_modes;
  const bool converting = m.conversion != 0, crossing = m.intersection != 0;
  const bool import_converting = import_state_word() == kImportConverting;
  if (code == -1) {
    thick_outline(cx, cy, sx, sy, width);
    return;
  }
  const bool markups = G_DRAWING_MARKUPS() != 0;
  if (markups) {
    if (printing) return;
    int32_t thin = 0;
    set_line_width(thin);
  }

  // Frame and limits.
  EllipseFrame f = ellipse_frame(ratio, cx, cy, sx, sy, ax, ay);
  // A radius or axis ratio that is no number (a damaged record) gives no
  // chords to draw.
  if (!(f.rmax >= 1e-20) || std::isnan(ratio)) return;
  const bool full = sweep == kTwoPi;
  if (!full && !arc_limits(f, sweep, ratio, cx, cy, sx, sy, ex, ey, ax, ay, unit)) return;
  double fx = sx, fy = sy;
  if (reverse != 0) reverse_walk(f, sweep, fx, fy, ex, ey);
  DrawnExtents drawn = extents_to_widen(circle, crossing);
  double wx = fx, wy = fy, wz = cz;
  CIRGLO(wx, wy, wz);
  // In a kept line state the start's pass through the line pipeline changes
  // nothing that the pen run below depends on (the line type stays solid,
  // and the pen's move flushes no polyline): it is left until the way the
  // chords go is known, and where the fused walk takes them the start is only
  // mapped to the pixel LINST3 would leave the pen on.
  if (!state_kept) LINST3(wx, wy, wz);
  int32_t on = 1;
  LINCON(on);

  // Step.
  const int32_t n =
      circle_chord_count(sweep, f.rmax, code, unit, dot, full, printing, converting, import_converting);
  const ChordWalk walk = chord_walk(f, sweep, n, cx, cy, cz, fx, fy);

  // Chords: straight to the device's pixels where it can, else through the pen.
  PenRun pen;
  if (pen.direct() && !converting && !crossing && m.plane_extents == 0) {
    // Taking points to world is no more than a copy without a frame.
    const bool framed = XJLOCA.circle_in_use != 0;
    if (!framed && !drawn.on && draw_by_pixel_walk(walk, n, f.dr, state_kept, wx, wy, wz)) {
      // The mark-ups set the line width above.
      circle_drawn_by_pixel_walk_only = !markups;
    } else {
      if (state_kept) LINST3(wx, wy, wz);
      draw_chords_in_batches(walk, n, framed, drawn, pen);
    }
  } else {
    if (state_kept) LINST3(wx, wy, wz);
    walk_chords_one_by_one(walk, n, converting, crossing, drawn, pen);
  }
  if (drawn.on) store_extents(circle, drawn.ext);
  int32_t off = 0;
  LINCON(off);
}
