// The output stage of the curve tracers: every generated point is drawn with
// the curve's line type, measured, pick-tested or converted (for the export,
// a plane's edge or new line entities); arc segments become chord points.
#include <algorithm>
#include <cmath>

#include "database/add_points_lines.h"
#include "database/circles_through_points.h"
#include "database/extents.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "display/walkers.h"
#include "geometry/plane_geometry.h"
#include "geometry/shared_constants.h"
#include "geometry/extents_widen.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "graphics/kernel.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/upcalls.h"

namespace {


void to_drawing(double* p) {
  if (XJLOCA.curve_in_use != 0) curve_frame_product(XJLOCA.curve_frame, p[0], p[1], p[2]);
}

void collect_point(double x, double y, double z) {
  double p[3] = {x, y, z};
  PLALOC(p[0], p[1], p[2]);
  p[2] = 0.0;
  int32_t full = 0;
  STOREP(XJCUMD.curve_collect_count, p[0], p[1], p[2], full);
}

void widen_extents(double x, double y, double z) { CHKXYM(XJCUMD.extents, x, y, z); }

void convert_segment(double* p, int32_t flag) {
  XjCumdBlock& m = XJCUMD;
  double* prev = m.curve_prev_point;
  m.curve_seg_length = PTDIS3(prev[0], prev[1], prev[2], p[0], p[1], p[2]);
  const bool exporting = export_running() != 0;
  if (m.curve_step > m.curve_seg_length && XJLOCA.curve_in_use != 0 && !(exporting && flag != 0)) return;
  // A stretch passed over with the pen up becomes no line, as the screen
  // draws none: the next one starts where the pen comes down. A plane's
  // edge gathers its points all the same; the export's writer sees the pen
  // itself (it gathers a hatch's curve edge whole).
  if (m.curve_pen_down == 0 && m.curve_collect == 0 && !exporting) {
    std::copy(p, p + 3, prev);
    return;
  }
  double from[3] = {prev[0], prev[1], prev[2]}, to[3] = {p[0], p[1], p[2]};
  to_drawing(from);
  to_drawing(to);
  // A plane's boundary gathering the points of its curve edge (GETCUP) keeps
  // them for itself, also while an export runs: only the segments of a curve
  // the export generates go to its writer.
  if (m.curve_collect != 0) {
    collect_point(to[0], to[1], to[2]);
  } else if (exporting) {
    DXFOUT_ADDPOL(from, to, flag);
  } else {
    int32_t line = 0, ierr = 0;
    GADDL1(from[0], from[1], from[2], to[0], to[1], to[2], line, ierr);
  }
  std::copy(p, p + 3, prev);
}

void draw_point(double* p, PenRun* pen = nullptr) {
  double w[3] = {p[0], p[1], p[2]};
  if (XJLOCA.curve_in_use != 0) {
    w[2] = 0.0;
    curve_frame_product(XJLOCA.curve_frame, w[0], w[1], w[2]);
  }
  if (XJCUMD.curve_pen_down != 0 && pen)
    pen->draw(w[0], w[1], w[2]);
  else if (XJCUMD.curve_pen_down != 0)
    DRAWL3(w[0], w[1], w[2]);
  else if (XJCUMD.curve_ltype != 0)
    LINBRZ(w[0], w[1], w[2]);
  widen_extents(w[0], w[1], w[2]);
}

void pick_test(double* p) {
  XjCumdBlock& m = XJCUMD;
  if (m.curve_pick_hit != 0) return;
  double a[3] = {m.curve_last_point[0], m.curve_last_point[1], m.curve_last_point[2]};
  double b[3] = {p[0], p[1], p[2]};
  if (m.curve_pick_project != 0) {
    SCRPTZ(a[0], a[1], a[2]);
    SCRPTZ(b[0], b[1], b[2]);
  }
  const double t = pick_distance();
  double tx = m.curve_pick_point[0], ty = m.curve_pick_point[1];
  if (tx >= std::min(a[0], b[0]) - t && tx <= std::max(a[0], b[0]) + t && ty >= std::min(a[1], b[1]) - t &&
      ty <= std::max(a[1], b[1]) + t) {
    double la = 0.0, lb = 0.0, lc = 0.0, d = 0.0;
    PROLIN(a[0], a[1], b[0], b[1], la, lb, lc);
    NORDIS(la, lb, lc, tx, ty, d);
    if (std::fabs(d) < t) {
      m.curve_pick_hit = 1;
      return;
    }
  }
  std::copy(p, p + 3, m.curve_last_point);
}

void measure(double* p) {
  XjCumdBlock& m = XJCUMD;
  double* last = m.curve_last_point;
  m.curve_seg_length = PTDIS3(last[0], last[1], last[2], p[0], p[1], p[2]);
  m.curve_length += m.curve_seg_length;
  std::copy(p, p + 3, last);
}

// The chord step of arcs in drawing units.
double arc_step(double factor) {
  const double D = zoom_display_scale(), U = display_scale_unit(), Q = arc_coarseness(), B = reference_scale();
  double s = std::min(D, U) * Q;
  if (B != 0.0) s /= B;
  if (print_running() != 0 || XJCUMD.curve_draw == 0)
    s *= 0.5;
  else if (std::fabs(factor) < 1e-20)
    s *= 2.0;
  if (factor != 0.0) s *= factor;
  return s;
}

// The arc as an arc entity (conversion mode): counter-clockwise from its
// first to its second point, so that arcs of more than a half turn and
// clockwise arcs keep their sweep.
void arc_entity(double* s, double* c, double* e, double sweep) {
  double* from = sweep >= 0.0 ? s : e;
  double* to = sweep >= 0.0 ? e : s;
  int32_t pc = 0, ps = 0, pe = 0;
  float tol = 0.01f;
  GSETPT(c[0], c[1], c[2], pc, tol);
  GSETPT(from[0], from[1], from[2], ps, tol);
  GSETPT(to[0], to[1], to[2], pe, tol);
  int32_t fourth = 0, segments = 0, ratio = 0, circle = 0, ccw = 0;
  XJCAD1(pc, ps, pe, fourth, segments, ratio, circle, ccw);
}

// The sweep from start to end about the centre: at most a half turn either
// way, or beyond it for a major arc.
double arc_sweep(double* s, double* c, double* e, int32_t major) {
  double sweep = 0.0;
  PROANG(s[0], s[1], e[0], e[1], c[0], c[1], sweep);
  if (sweep > kPi + 1e-6)
    sweep -= kTwoPi;
  else if (sweep < -kPi + 1e-6)
    sweep += kTwoPi;
  if (major != 0) sweep += sweep >= 0.0 ? -kTwoPi : kTwoPi;
  return sweep;
}

}  // namespace

int32_t arc_chord_count(double sweep, double r1, double step, bool printing) {
  double n = step > 0.0 ? std::fabs(sweep) * r1 / step + 1.0 : 1e9;
  const double degrees = std::floor(std::fabs(sweep) / kDegreeFactor);
  n = std::min(n, printing ? degrees : std::floor(degrees / 5.0));
  // A damaged drawing's arc may have no number for its sweep or radius: it
  // gets the fewest chords.
  if (std::isnan(n)) n = 0.0;
  return std::max(static_cast<int32_t>(std::min(n, 1e9)), 3);
}

void CURSTA(int32_t& mode, double& x, double& y, double& z) {
  XjCumdBlock& m = XJCUMD;
  m.curve_last_point[0] = x;
  m.curve_last_point[1] = y;
  m.curve_last_point[2] = z;
  double w[3] = {x, y, z};
  to_drawing(w);
  // Conversion goes on from here, also after a move with the pen up: the
  // next piece starts where the pen comes down, the stretch passed over is
  // no segment.
  m.curve_prev_point[0] = x;
  m.curve_prev_point[1] = y;
  m.curve_prev_point[2] = z;
  if (mode == 1) {
    LINST3(w[0], w[1], w[2]);
  } else {
    double u = 0.0, v = 0.0;
    SCRPTY(w[0], w[1], w[2], u, v);
    MOVEA(u, v);
    // The dash pattern goes on from the new pen position.
    XJCML1.start_x = u;
    XJCML1.start_y = v;
  }
  if (m.curve_collect != 0) collect_point(w[0], w[1], w[2]);
}

void DRWSEG(double& x, double& y, double& z, int32_t& flag) {
  const XjCumdBlock& m = XJCUMD;
  double p[3] = {x, y, z};
  if (m.curve_convert != 0)
    convert_segment(p, flag);
  else if (m.curve_pick_test != 0)
    pick_test(p);
  else if (m.curve_draw == 1)
    draw_point(p);
  else
    measure(p);
}

void draw_segment(PenRun& pen, double& x, double& y, double& z, int32_t& flag) {
  const XjCumdBlock& m = XJCUMD;
  if (m.curve_convert != 0 || m.curve_pick_test != 0 || m.curve_draw != 1) {
    DRWSEG(x, y, z, flag);
    return;
  }
  double p[3] = {x, y, z};
  draw_point(p, &pen);
}

void draw_plain_points(PenRun* pen, double* x, double* y, double z, int32_t n) {
  XjCumdBlock& m = XJCUMD;
  double zs[kPlainPointBatch];
  if (n > kPlainPointBatch) n = kPlainPointBatch;
  // draw_point()'s steps for each point: into the drawing by the curve's
  // frame (at height 0 in it), as CUVGLO's product takes it, term by term in
  // its order; the extents widened in the points' order.
  const bool framed = XJLOCA.curve_in_use != 0;
  const double* t = XJLOCA.curve_frame;
  double ext[6];  // widened here, apart from the arrays
  std::copy(m.extents, m.extents + 6, ext);
  for (int32_t i = 0; i < n; ++i) {
    double px = x[i], py = y[i], pz = z;
    if (framed) {
      pz = 0.0;
      curve_frame_product(t, px, py, pz);
    }
    x[i] = px;
    y[i] = py;
    zs[i] = pz;
    widen_extents(ext, px, py, pz);
  }
  std::copy(ext, ext + 6, m.extents);
  if (m.curve_pen_down != 0 && pen != nullptr) pen->draw_points(x, y, zs, n);
}

void CHKCR2(double& xs, double& ys, double& zs, double& xc, double& yc, double& zc, double& xe, double& ye,
            double& ze, double& factor, int32_t& flag, int32_t& major) {
  XjCumdBlock& m = XJCUMD;
  double s[3] = {xs, ys, zs}, c[3] = {xc, yc, zc}, e[3] = {xe, ye, ze};
  // Converted to entities, a planar arc stays an arc; exported, it goes by
  // its chords like every other piece.
  if (m.curve_convert != 0 && m.curve_collect == 0 && export_running() == 0 && std::fabs(zs) < 0.0001 &&
      std::fabs(zc) < 0.0001 && std::fabs(ze) < 0.0001) {
    arc_entity(s, c, e, arc_sweep(s, c, e, major));
    std::copy(e, e + 3, m.curve_prev_point);
    return;
  }
  int32_t convert = 1;
  TRANLA_FROM_PTS(convert, c[0], c[1], c[2], s[0], s[1], s[2], e[0], e[1], e[2], XJLOCA.circle_inverse,
                  XJLOCA.circle_frame, XJLOCA.circle_in_use);
  const double sweep = arc_sweep(s, c, e, major);
  double r1 = 0.0, theta = 0.0;
  DISANG(c[0], c[1], s[0], s[1], r1, theta);
  double sin0 = 0.0, cos0 = 1.0;
  int32_t unrotated = 0;
  Q_SINCOS(theta, sin0, cos0, unrotated);
  const double r2 = PTDIS(c[0], c[1], e[0], e[1]);
  double a = r1, b = r1, dr = 0.0;
  const int32_t deg = NINT(std::fabs(sweep) / kDegreeFactor);
  if (deg == 90 || deg == 270)
    b = r2;  // a quarter or three-quarter turn between unequal radii: elliptic
  else
    dr = r2 - r1;

  double step = 0.0;
  int32_t ask = -1;
  if (IMODE_RENDER(ask) != 0)
    step = zoom_display_scale() * arc_coarseness();
  else
    step = arc_step(factor);
  const bool printing = print_running() != 0;
  int32_t n = arc_chord_count(sweep, r1, step, printing);
  // Measured alone (a curve's length), the arc is cut into chords a
  // thousandth of a radian across: their sum is within 1e-7 of the arc's.
  if (m.curve_draw == 0 && m.curve_convert == 0 && m.curve_pick_test == 0 && m.curve_collect == 0 &&
      std::isfinite(sweep))
    n = std::max(n, int32_t(std::min(std::ceil(std::fabs(sweep) / 1e-3), 1e6)));
  const double dt = sweep / n, cdt = std::cos(dt), sdt = std::sin(dt);
  const bool grow = !(entity_inside_flag() != 0 && std::fabs(dr) <= 0.001 * std::max(a, b));
  const double da = grow ? dr / n : 0.0;
  double cs = 1.0, sn = 0.0;
  PenRun pen;
  for (int32_t i = 1; i <= n; ++i) {
    const double cn = cs * cdt - sn * sdt;
    sn = sn * cdt + cs * sdt;
    cs = cn;
    a += da;
    b += da;
    double X = cs * a, Y = sn * b;
    if (unrotated == 0) {
      const double xr = cos0 * X - sin0 * Y;
      Y = cos0 * Y + sin0 * X;
      X = xr;
    }
    X += c[0];
    Y += c[1];
    double Z = c[2];
    CIRGLO(X, Y, Z);
    widen_extents(X, Y, Z);
    if (m.curve_pen_down != 0) draw_segment(pen, X, Y, Z, flag);
  }
}

void TANGB(int32_t& count) {
  if (count < 2) return;
  const int32_t pairs[2][2] = {{1, 2}, {count, count - 1}};
  for (const auto& pair : pairs) {
    CurveEntry& P = XJTMP2.entry(pair[0]);
    CurveEntry& N = XJTMP2.entry(pair[1]);
    const double dx = N.x - P.x, dy = N.y - P.y, d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0) continue;
    P.x = N.x;
    P.y = N.y;
    N.x += 0.5 * dx;
    N.y += 0.5 * dy;
  }
}
