// The tracers of polylines (types 6 and 7: points, breaks and arcs) and of
// fitted curves (types 1, 0 and below 0: a piecewise cubic through the
// points whose end slopes bisect the turns at the points).
#include <algorithm>
#include <cmath>
#include <optional>

#include "database/add_points_lines.h"
#include "database/extents.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "display/walkers.h"
#include "geometry/extents_widen.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"

namespace {

constexpr double kVerticalSlope = 1e8;
constexpr double kMinTurn = 0.025;  // radians between emitted points of a piece
// The most steps of one fitted-curve piece: far more than a piece on screen
// needs at the fine step; a damaged drawing's piece reaching far beyond the
// drawing took seconds at a million.
constexpr int32_t kMaxPieceSteps = 100000;

bool marker_at(int32_t i) { return is_marker(XJTMP2.entry(i).x); }

void flip_pen() { XJCUMD.curve_pen_down = XJCUMD.curve_pen_down != 0 ? 0 : 1; }

int32_t writer_flag() { return export_running() != 0 ? 1 : 0; }

// Sine and cosine of the chord turn at entry j (from i -> j to j -> k).
void turn_at(int32_t i, int32_t j, int32_t k, double& S, double& C) {
  CurveEntry a = XJTMP2.entry(i), b = XJTMP2.entry(j), c = XJTMP2.entry(k);
  double s1 = 0, c1 = 0, d1 = 0, s2 = 0, c2 = 0, d2 = 0;
  ANGLE(a.x, a.y, b.x, b.y, s1, c1, d1);
  ANGLE(b.x, b.y, c.x, c.y, s2, c2, d2);
  S = s2 * c1 - c2 * s1;
  C = c2 * c1 + s2 * s1;
}

void trace_polyline(int32_t count) {
  XjCumdBlock& m = XJCUMD;
  m.curve_pen_down = 0;
  bool break_pending = false;
  int32_t skip = 0, start_mode = 1, flag = writer_flag();
  std::optional<PenRun> pen;  // taken at the first draw after each start
  for (int32_t i = 1; i <= count; ++i) {
    if (skip > 0) {
      --skip;
      continue;
    }
    CurveEntry& e = XJTMP2.entry(i);
    if (is_arc_marker(e.x)) {
      skip = 2;
      if (i == 1 || i + 2 > count) continue;  // an arc without its start or its end
      CurveEntry s = XJTMP2.entry(i - 1), c = XJTMP2.entry(i + 1), t = XJTMP2.entry(i + 2);
      double factor = 0.0;
      int32_t major = is_major_arc_marker(e.x) ? 1 : 0;
      CHKCR2(s.x, s.y, s.z, c.x, c.y, c.z, t.x, t.y, t.z, factor, flag, major);
      continue;
    }
    if (is_marker(e.x)) {
      break_pending = true;
      start_mode = 2;
      continue;
    }
    double w[3] = {e.x, e.y, e.z};
    if (XJLOCA.curve_in_use != 0) curve_frame_product(XJLOCA.curve_frame, w[0], w[1], w[2]);
    ::widen_extents(m.extents, w[0], w[1], w[2]);  // CHKXYM's widening, inline
    double x = e.x, y = e.y, z = e.z;
    if (m.curve_pen_down != 0) {
      if (!pen) pen.emplace();
      if (m.curve_convert == 0 && m.curve_pick_test == 0 && m.curve_draw == 1) {
        // What draw_segment() does for a point that is only drawn (the
        // curve output's draw_point()): into the drawing by the curve's frame
        // at height 0 in it, drawn by the run, and the extents widened by it
        // (CHKXYM's widening, inline).
        if (XJLOCA.curve_in_use != 0) {
          z = 0.0;
          curve_frame_product(XJLOCA.curve_frame, x, y, z);
        }
        pen->draw(x, y, z);
        // Unframed and drawn straight to the pixels, the point is the entry
        // the extents were widened by above (the direct draw leaves its
        // coordinates as they are), and a second widening by the same point
        // changes nothing: widening never leaves a signalling NaN in the
        // extents, the one bound that a repeated widening would change.
        if (XJLOCA.curve_in_use != 0 || !pen->direct()) ::widen_extents(m.extents, x, y, z);
      } else {
        draw_segment(*pen, x, y, z, flag);
      }
    } else {
      if (i == start_mode)
        m.curve_pen_down = 1;
      else
        start_mode = 2;
      CURSTA(start_mode, x, y, z);
      pen.reset();
    }
    if (break_pending) {
      flip_pen();
      break_pending = false;
    }
  }
}

// The window test of fitted pieces: the last point's view position.
struct WindowTest {
  bool on = false;
  double u = 0.0, v = 0.0;
  int32_t inside = 0;
  static void view_of(int32_t i, double& u, double& v, int32_t& inside) {
    CurveEntry e = XJTMP2.entry(i);
    double w[3] = {e.x, e.y, e.z};
    if (XJLOCA.curve_in_use != 0) curve_frame_product(XJLOCA.curve_frame, w[0], w[1], w[2]);
    SCRPTY(w[0], w[1], w[2], u, v);
    inside = PTINWN(u, v);
  }
  void start(int32_t i) {
    if (on) view_of(i, u, v, inside);
  }
  // False when the piece to entry k lies wholly beyond one side of the window.
  bool keep(int32_t k, int32_t keep_all) {
    if (!on) return true;
    double ku = 0.0, kv = 0.0;
    int32_t kin = 0;
    view_of(k, ku, kv, kin);
    if (inside == 0 && kin == 0 && XJCUMD.curve_draw == 1 && keep_all == 0 && SAMESIDE_WN(u, v, ku, kv) != 0)
      return false;
    u = ku;
    v = kv;
    inside = kin;
    return true;
  }
};

void restart_at(int32_t i, bool& restart) {
  if (restart && XJCUMD.curve_pen_down != 0) {
    CurveEntry e = XJTMP2.entry(i);
    int32_t mode = 2;
    double z = 0.0;
    CURSTA(mode, e.x, e.y, z);
    restart = false;
  }
}

// The closing segment of conversion mode, to the exact end of the curve.
void close_conversion(int32_t k) {
  XjCumdBlock& m = XJCUMD;
  CurveEntry e = XJTMP2.entry(k);
  double* prev = m.curve_prev_point;
  if (e.x == prev[0] && e.y == prev[1]) return;
  const bool exporting = export_running() != 0;
  // The pen is up at the end: the screen draws nothing there (the export's
  // writer sees the pen itself).
  if (m.curve_pen_down == 0 && m.curve_collect == 0 && !exporting) return;
  double from[3] = {prev[0], prev[1], exporting ? prev[2] : 0.0}, to[3] = {e.x, e.y, exporting ? e.z : 0.0};
  if (XJLOCA.curve_in_use != 0) {
    CUVGLO(from[0], from[1], from[2]);
    CUVGLO(to[0], to[1], to[2]);
  }
  CHKXYM(m.extents, to[0], to[1], to[2]);
  if (m.curve_collect != 0) {
    PLALOC(to[0], to[1], to[2]);
    to[2] = 0.0;
    int32_t full = 0;
    STOREP(m.curve_collect_count, to[0], to[1], to[2], full);
  } else if (exporting) {
    int32_t flag = 0;
    DXFOUT_ADDPOL(from, to, flag);
  } else {
    int32_t line = 0, ierr = 0;
    GADDL1(from[0], from[1], from[2], to[0], to[1], to[2], line, ierr);
  }
}

void trace_fitted(int32_t count, int32_t type, int32_t& stop, int32_t keep) {
  XjCumdBlock& m = XJCUMD;
  int32_t i = 1, err = 0;
  double slope = 0.0;
  // An open curve turning by a right angle at its second or next-to-last
  // point has no end slope along its outer chord: TANGLE gives the steep
  // slope instead, and that end piece is drawn straight (it used to end the
  // curve, which then drew nothing and measured 0).
  if (type == 0) {
    TANGLE(i, slope, err);
  } else {
    AVEANG(i, slope);
  }
  m.curve_pen_down = i != 1 ? 0 : 1;
  int32_t first = 0, last = 0, end = 0;
  if (type < 0) {
    first = i;
    last = count - 2;
    end = count;
  } else {
    first = i + 1;
    last = count - 3;
    end = count - 1;
  }
  // A damaged curve with too few points for a fitted piece leaves nothing to
  // trace (its point indexes would fall before the buffer).
  if (last < 1) return;
  int32_t j = 0, k = 0;
  const int32_t asked = first;
  CHKIJK(first, j, k);
  if (first != asked) flip_pen();
  CHKIJK(last, j, k);
  last -= k - end;

  WindowTest window;
  window.on = print_running() == 0 && IN_REFSYM() == 0;
  {
    CurveEntry e = XJTMP2.entry(first);
    int32_t mode = 1;
    double z = 0.0;
    CURSTA(mode, e.x, e.y, z);
  }
  window.start(first);
  bool restart = false;
  for (i = first; i <= last; ++i) {
    if (m.curve_draw == 1 && i % 8 == 7) {
      SAMXXX(stop);
      if (stop != 0) return;
    }
    int32_t a = i, b = 0;
    CHKIJ(a, b);
    if (marker_at(i)) {
      flip_pen();
      flush_polyline();
      restart = true;
      continue;
    }
    double a1 = -slope;
    int32_t at = i;
    AVEANG(at, slope);
    if (!window.keep(b, keep)) continue;
    restart_at(i, restart);
    int32_t from = i;
    DRCURV(from, b, a1, slope);
  }
  double a1 = -slope;
  i = last + 1;
  if (type == 0) {
    TANGLE(i, slope, err);
  } else if (type == 1) {
    AVEANG(i, slope);
  } else {
    slope = -a1;
  }
  int32_t a = i;
  CHKIJ(a, k);
  if (marker_at(i)) return;
  restart_at(i, restart);
  DRCURV(i, k, a1, slope);
  if (m.curve_convert != 0) close_conversion(k);
}

// The tangents of kMinTurn less and more a margin of 1e-6 radians (rounded
// outwards): a turn whose tangent lies between them is measured as DISANG
// measures it. The margin is far wider than the error of DISANG's angles
// (its arccosine of a rounded cosine is within 4e-8 of the true angle,
// nearest zero) and of the tangent below.
constexpr double kSureTurnBelow = 0.025004209;  // tan(0.025 - 1e-6) = 0.0250042090...
constexpr double kSureTurnAbove = 0.025006211;  // tan(0.025 + 1e-6) = 0.0250062102...

// DISANG's angle of the vector (dx, dy) from the origin.
double tracer_direction(double dx, double dy) {
  double x0 = 0.0, y0 = 0.0, d = 0.0, t = 0.0;
  DISANG(x0, y0, dx, dy, d, t);  // dx - 0 and dy - 0 are dx and dy, bit for bit
  return t;
}

// The turn test by DISANG's angles themselves (out of line: the test above
// it answers almost every step).
[[gnu::noinline]] bool turn_measured_enough(double from_dx, double from_dy, double dx, double dy) {
  return !(std::fabs(tracer_direction(dx, dy) - tracer_direction(from_dx, from_dy)) < kMinTurn);
}

// chord_turns_enough(), inline for the tracer's loop.
[[gnu::always_inline]] inline bool chord_turn_reaches_limit(double from_dx, double from_dy, double dx, double dy) {
  // Squared lengths well within the range of doubles keep the products
  // below exact enough; the rest (tiny, huge or no number) is measured.
  const double from_sq = from_dx * from_dx + from_dy * from_dy, sq = dx * dx + dy * dy;
  if (from_sq > 1e-40 && from_sq < 1e280 && sq > 1e-40 && sq < 1e280) {
    const double dot = from_dx * dx + from_dy * dy, cross = from_dx * dy - from_dy * dx;
    // More than a quarter turn apart, or turned clearly more than the limit:
    // the angles differ by at least the turn between the vectors.
    if (!(dot > 0.0) || std::fabs(cross) > kSureTurnAbove * dot) return true;
    // Turned clearly less, and both on one side of the x axis, where DISANG's
    // angles run without a jump of a full turn.
    if (std::fabs(cross) < kSureTurnBelow * dot && (dy < 0.0) == (from_dy < 0.0)) return false;
  }
  return turn_measured_enough(from_dx, from_dy, dx, dy);
}

}  // namespace

bool chord_turns_enough(double from_dx, double from_dy, double dx, double dy) {
  return chord_turn_reaches_limit(from_dx, from_dy, dx, dy);
}

int32_t step_count(double length, double step, int32_t most) {
  const double n = length / step;
  return n >= 0.0 ? static_cast<int32_t>(std::min(n, static_cast<double>(most))) : 0;
}

void CHKIJ(int32_t& i, int32_t& j) {
  if (marker_at(i)) ++i;
  j = i + 1;
  if (marker_at(j)) ++j;
}

void CHKIJK(int32_t& i, int32_t& j, int32_t& k) {
  CHKIJ(i, j);
  k = j + 1;
  if (marker_at(k)) ++k;
}

void AVEANG(int32_t& i, double& slope) {
  int32_t j = 0, k = 0;
  CHKIJK(i, j, k);
  double S = 0.0, C = 0.0;
  turn_at(i, j, k, S, C);
  slope = std::fabs(C + 1.0) >= 1e-8 ? S / (C + 1.0) : kVerticalSlope;
}

void TANGLE(int32_t& i, double& slope, int32_t& err) {
  int32_t j = 0, k = 0;
  CHKIJK(i, j, k);
  double S = 0.0, C = 0.0;
  turn_at(i, j, k, S, C);
  err = 0;
  if (std::fabs(C) <= 1e-8) {
    err = 1;
    slope = kVerticalSlope;
    return;
  }
  slope = S / C;
}

void DRCURV(int32_t& i, int32_t& k, double& a1, double& a2) {
  const CurveEntry p = XJTMP2.entry(i), q = XJTMP2.entry(k);
  double z = p.z;
  const int32_t exporting = writer_flag();
  if (std::fabs(a1) > 1000.0 || std::fabs(a2) > 1000.0) {
    double x = q.x, y = q.y;
    int32_t one = 1;
    DRWSEG(x, y, z, one);
    return;
  }
  double px = p.x, py = p.y, qx = q.x, qy = q.y, sn = 0.0, cs = 0.0, L = 0.0;
  ANGLE(px, py, qx, qy, sn, cs, L);
  if (std::fabs(L) < 1e-20) return;
  {
    // The move to the piece's start is the screen's: with the pen down,
    // conversion goes on from the last point it took (the piece before
    // ended a step short of this start at most), so that the pieces of one
    // stroke stay one polyline.
    XjCumdBlock& g = XJCUMD;
    const bool goes_on = g.curve_convert != 0 && g.curve_pen_down != 0;
    double kept[3];
    std::copy(g.curve_prev_point, g.curve_prev_point + 3, kept);
    int32_t mode = 2;
    double z0 = 0.0;
    CURSTA(mode, px, py, z0);
    if (goes_on) std::copy(kept, kept + 3, g.curve_prev_point);
  }
  double lx = p.x, ly = p.y;
  bool emitted = false;
  // The piece's draws go as one run, taken at its first draw (its start
  // above is a pen move, which the run does not take).
  std::optional<PenRun> pen;
  // Where the points are only drawn (no line type's pen-up pieces), they are
  // gathered and drawn a batch at a time: nothing else draws in between.
  const XjCumdBlock& m = XJCUMD;
  const bool batched = m.curve_convert == 0 && m.curve_pick_test == 0 && m.curve_draw == 1 &&
                       (m.curve_pen_down != 0 || m.curve_ltype == 0);
  double batch_x[kPlainPointBatch], batch_y[kPlainPointBatch];
  int32_t batch_count = 0;
  const auto draw_batch = [&] {
    if (batch_count == 0) return;
    // A pen lifted draws nothing: no run to take for it.
    if (m.curve_pen_down != 0 && !pen) pen.emplace();
    draw_plain_points(pen ? &*pen : nullptr, batch_x, batch_y, z, batch_count);
    batch_count = 0;
  };
  const auto draw_to = [&](double& x, double& y, int32_t& flag) {
    if (batched) {
      if (batch_count == kPlainPointBatch) draw_batch();
      batch_x[batch_count] = x;
      batch_y[batch_count] = y;
      ++batch_count;
      return;
    }
    if (!pen) pen.emplace();
    draw_segment(*pen, x, y, z, flag);
  };
  const double fine = XJCUMD.curve_fine_step;
  const int32_t n = fine > 0.0 ? step_count(L, fine, kMaxPieceSteps) : 0;
  if (n > 0) {
    const double c3 = (a1 + a2) / (L * L), c2 = -(2.0 * a1 + a2) / L, c1 = a1, du = L / n;
    // The chord from the last point drawn to the one before the present
    // step: a point is drawn where the direction to it has turned from that
    // chord's by kMinTurn or more.
    double reference_dx = 0.0, reference_dy = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      const double u = j * du;
      const double w = ((u * c3 + c2) * u + c1) * u;
      double x = p.x + u * cs - w * sn, y = p.y + u * sn + w * cs;
      const double dx = x - lx, dy = y - ly;
      if (j == 1) {
        reference_dx = dx;
        reference_dy = dy;
        continue;
      }
      if (!chord_turn_reaches_limit(reference_dx, reference_dy, dx, dy)) continue;
      if (batched && batch_count < kPlainPointBatch) {
        batch_x[batch_count] = x;
        batch_y[batch_count] = y;
        ++batch_count;
      } else {
        int32_t flag = exporting != 0 && !emitted ? 1 : 0;
        draw_to(x, y, flag);
      }
      emitted = true;
      lx = x;
      ly = y;
      reference_dx = dx;
      reference_dy = dy;
    }
  }
  if (!(q.x == lx && q.y == ly && !(exporting != 0 && !emitted))) {
    double x = q.x, y = q.y;
    int32_t flag = exporting != 0 && !emitted ? 1 : 0;
    draw_to(x, y, flag);
  }
  draw_batch();
}

void SPLIN1(int32_t& count, int32_t& type, int32_t& stop, int32_t& keep) {
  stop = 0;
  if (type == 6 || type == 7) {
    trace_polyline(count);
    return;
  }
  if (type <= 1) trace_fitted(count, type, stop, keep);
}
