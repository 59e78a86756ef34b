// Circles and arcs of a plot as true circle and arc entities of the
// drawing, not chords: CI at the pen, AA and AR about a centre by a sweep,
// AT and RT through three points, and EW's wedge outline (its arc and two
// radii).
#include <numbers>
#include <algorithm>
#include <cmath>

#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "geometry/planar_predicates.h"
#include "geometry/plane_geometry.h"
#include "plotimport/hpgl_interpreter.h"
#include "runtime/plane_angles.h"

namespace {

constexpr int32_t kFullCircle = 7, kArc = 16;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A radius given in plot units, in drawing units.
double plot_radius(double r) { return r * S.plu_scale * (S.scaling_on != 0 ? std::fabs(S.scale_x) : 1.0); }

// The circle (kind 7) or the counter-clockwise arc from angle a to angle b
// (radians) about (cx, cy), on the current pen's layer.
void emit_arc(double cx, double cy, double radius, double a, double b, int32_t kind) {
  clear_entity_xdata_flags();
  select_pen_layer();
  StagedArc& arc = staged_arc;
  arc = StagedArc{};
  arc.centre[0] = cx;
  arc.centre[1] = cy;
  arc.radius = radius;
  arc.start_angle = kind == kFullCircle ? 0 : a;
  arc.end_angle = kind == kFullCircle ? 2 * std::numbers::pi : b;
  if (kind == kFullCircle) {
    extend_extents(cx - radius, cy - radius);
    extend_extents(cx + radius, cy + radius);
  } else {
    extend_extents(cx, cy);
    extend_extents(cx + radius * std::cos(a), cy + radius * std::sin(a));
    extend_extents(cx + radius * std::cos(b), cy + radius * std::sin(b));
  }
  int32_t k = kind, entity = 0, points[3] = {0, 0, 0};
  DXFIN_CIR(k, entity, points);
  ++S.entity_count;
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
}

// The pen down again without moving: a new stroke starts at the pen.
void pen_down_here() {
  S.par_count = 0;
  cmd_pd(0);
}

// A straight piece from the pen to (x, y) drawn with PA (the pen down when
// it was), leaving absolute mode.
void line_to(double x, double y, bool was_down) {
  if (was_down) pen_down_here();
  S.par_real[0] = x;
  S.par_real[1] = y;
  S.par_count = 2;
  cmd_pa(0);
}

// The scaling stretches one axis more than the other: a circle of the
// plot's user units is an ellipse in the drawing.
bool unequal_scaling() {
  if (S.scaling_on == 0) return false;
  const double x = std::fabs(S.scale_x), y = std::fabs(S.scale_y);
  return std::fabs(x - y) > 1e-9 * std::max(x, y);
}

// Chords of 2 degrees of user-unit sweep at most, at least 4.
int32_t chord_count(double sweep_degrees) {
  return std::clamp(int32_t(std::ceil(std::fabs(sweep_degrees) / 2.0)), 4, 1000);
}

// The point at angle t (radians) of the circle of user radius vector
// (ux, uy) about the drawing point (cx, cy), mapped as the plot's points are
// (the linear part of the user-unit mapping: scaling, plotter units,
// rotation).
void user_circle_point(double cx, double cy, double ux, double uy, double t, double& x, double& y) {
  const double c = std::cos(t), s = std::sin(t);
  double dx = 0, dy = 0;
  transform_point(ux * c - uy * s, ux * s + uy * c, dx, dy, 0);
  x = cx + dx;
  y = cy + dy;
}

// The arc from the pen about the drawing point (cx, cy) by sweep degrees of
// user units, as chords added to the stroke or the polygon (an ellipse's
// arc under unequal scaling, an edge of the polygon in polygon mode). The
// pen ends at the arc's end.
void chord_arc(double cx, double cy, double sweep, bool was_down) {
  // The pen's offset from the centre back in user units.
  double ax = 0, ay = 0, bx = 0, by = 0;
  transform_point(1, 0, ax, ay, 0);
  transform_point(0, 1, bx, by, 0);
  const double det = ax * by - bx * ay;
  if (!(std::fabs(det) > 0)) return;
  const double dx = S.pen_x - cx, dy = S.pen_y - cy;
  const double ux = (by * dx - bx * dy) / det, uy = (ax * dy - ay * dx) / det;
  const bool drawn = S.poly_mode != 0 || was_down;
  if (S.poly_mode == 0 && was_down && S.path_count == 0) add_path_point(S.pen_x, S.pen_y, 0, 0);
  const int32_t n = chord_count(sweep);
  for (int32_t k = 1; k <= n; ++k) {
    double x = 0, y = 0;
    user_circle_point(cx, cy, ux, uy, radians(sweep) * k / n, x, y);
    S.pen_x = x;
    S.pen_y = y;
    if (drawn) add_path_point(x, y, 0, 0);
  }
  if (!drawn) extend_extents(S.pen_x, S.pen_y);
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  ++S.entity_count;
}

}  // namespace

void cmd_ci() {
  read_params(2);
  const double radius = plot_radius(S.par_real[0]);
  const bool was_down = S.pen_down != 0;
  flush_path();
  if (radius > 0 && S.poly_mode == 0 && unequal_scaling()) {
    // The ellipse the scaling makes: a closed stroke of chords, the pen back
    // at the centre after it.
    const double cx = S.pen_x, cy = S.pen_y, r = std::fabs(S.par_real[0]);
    double x = 0, y = 0;
    user_circle_point(cx, cy, r, 0, 0, x, y);
    S.path_count = 0;
    path_add_vertex(x, y, 0, 0);
    const int32_t n = chord_count(360);
    for (int32_t k = 1; k <= n; ++k) {
      user_circle_point(cx, cy, r, 0, 2 * std::numbers::pi * k / n, x, y);
      path_add_vertex(x, y, 0, 0);
    }
    const int32_t down = S.pen_down;
    S.pen_down = 1;
    flush_path();
    S.pen_down = down;
    ++S.entity_count;
    S.pen_x = cx;
    S.pen_y = cy;
  } else if (radius > 0) {
    emit_arc(S.pen_x, S.pen_y, radius, 0, 0, kFullCircle);
  }
  if (was_down) pen_down_here();
}

void cmd_arc(int32_t code) {
  const bool relative = code == 11;  // AR
  read_params(4);
  transform_params(relative ? 0 : 1);
  double sweep = S.par_real[2];
  norm_angle_360(sweep, 1);
  if (std::fabs(sweep) < 1e-10) return;
  const int32_t kind = std::fabs(std::fabs(sweep) - 360) < 1e-10 ? kFullCircle : kArc;
  const bool was_down = S.pen_down != 0;
  const double cx = relative ? S.pen_x + S.par_real[0] : S.par_real[0];
  const double cy = relative ? S.pen_y + S.par_real[1] : S.par_real[1];
  // Inside a polygon the arc is an edge of it; under unequal scaling it is
  // the arc of an ellipse. Either way its chords go on from the pen.
  if (S.poly_mode != 0 || unequal_scaling()) {
    chord_arc(cx, cy, sweep, was_down);
    return;
  }
  flush_path();
  const double radius = std::hypot(S.pen_x - cx, S.pen_y - cy);
  const double a = vec_angle(cx, cy, S.pen_x, S.pen_y) * 180.0 / std::numbers::pi;
  // A mirrored plot turns the other way: the sweep is taken back from the
  // start so that the arc still runs counter-clockwise in the drawing.
  const bool mirrored = S.scaling_on != 0 && (S.scale_x < 0) != (S.scale_y < 0);
  const double e = mirrored ? a - sweep : a + sweep;
  double from = mirrored ? e : a, to = mirrored ? a : e;
  if (sweep < 0) std::swap(from, to);
  norm_angle_360(from, 1);
  norm_angle_360(to, 1);
  const double end_x = cx + radius * std::cos(radians(e)), end_y = cy + radius * std::sin(radians(e));
  if (was_down && radius > 0) {
    emit_arc(cx, cy, radius, radians(from), radians(to), kind);
    S.pen_x = end_x;
    S.pen_y = end_y;
    pen_down_here();
  } else {
    ++S.entity_count;
  }
  S.pen_x = end_x;
  S.pen_y = end_y;
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  if (was_down) {
    S.path_start_x = S.pen_x;
    S.path_start_y = S.pen_y;
  }
}

void cmd_arc3(int32_t code) {
  const bool relative = code == 28;  // RT
  read_params(5);
  double mx = 0, my = 0, ex = 0, ey = 0;
  transform_point(S.par_real[0], S.par_real[1], mx, my, relative ? 0 : 1);
  transform_point(S.par_real[2], S.par_real[3], ex, ey, relative ? 0 : 1);
  if (relative) {
    mx += S.pen_x, my += S.pen_y;
    ex += S.pen_x, ey += S.pen_y;
  }
  const bool was_down = S.pen_down != 0;
  flush_path();
  double sx = S.pen_x, sy = S.pen_y;
  if (pt_collinear(sx, sy, mx, my, ex, ey) != 0) {
    line_to(ex, ey, was_down);
    return;
  }
  double cx = 0, cy = 0;
  int32_t k = 0;
  PROCEN(sx, sy, mx, my, ex, ey, cx, cy, k);
  const double radius = std::hypot(sx - cx, sy - cy);
  double a = vec_angle(cx, cy, sx, sy), b = vec_angle(cx, cy, ex, ey);
  double turn = a - vec_angle(cx, cy, mx, my);
  norm_angle_pi(turn);
  // Through the middle point clockwise: the same arc counter-clockwise
  // from the end to the start.
  if (turn >= 0) std::swap(a, b);
  S.pen_x = ex;
  S.pen_y = ey;
  if (was_down) {
    const bool closed = std::fabs(ex - sx) < 1e-10 && std::fabs(ey - sy) < 1e-10;
    emit_arc(cx, cy, radius, a, b, closed ? kFullCircle : kArc);
    pen_down_here();
  } else {
    ++S.entity_count;
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
}

void cmd_ew() {
  read_params(4);
  const double radius = plot_radius(std::fabs(S.par_real[0]));
  if (radius <= 0) return;
  // A negative radius measures the angles from the negative x axis.
  double start = S.par_real[1] + (S.par_real[0] < 0 ? 180.0 : 0.0);
  const double sweep = S.par_real[2];
  const bool was_down = S.pen_down != 0;
  flush_path();
  const double cx = S.pen_x, cy = S.pen_y;
  if (std::fabs(sweep) >= 360) {
    emit_arc(cx, cy, radius, 0, 0, kFullCircle);
  } else if (std::fabs(sweep) >= 1e-10) {
    double end = start + sweep;
    double from = std::min(start, end), to = std::max(start, end);
    norm_angle_360(from, 1);
    norm_angle_360(to, 1);
    emit_arc(cx, cy, radius, radians(from), radians(to), kArc);
    // The two radii from the centre.
    for (double angle : {start, end}) {
      S.path_count = 1;
      S.path_start_x = cx;
      S.path_start_y = cy;
      S.pen_down = 1;
      S.pen_down_resume = 1;
      add_path_point(cx + radius * std::cos(radians(angle)), cy + radius * std::sin(radians(angle)), 0, 0);
      flush_path();
    }
  }
  S.pen_x = cx;
  S.pen_y = cy;
  S.pen_down = 0;
  S.path_count = 0;
  if (was_down) pen_down_here();
}
