/*
 * Writes the circles of the database to the DXF output as arcs, ellipses or, when the two ends lie
 * at clearly different radii, polylines that follow a spiral. DXFOUT_CIRCLES walks the range,
 * loads each live circle into the shared XJCIRC record and passes its point numbers to DXF_WRCRC,
 * which gets coordinates and angles from GET_COPLANAR_CIR_COORDS and picks the entity. The record
 * must stay loaded throughout, since the layer and the plane angles are read from it later on.
 * Local axes are switched on for the plane geometry and off again before control returns.
 */
#include "dxfwrite/circle_export.h"

#include <cmath>

#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/entity_coordinates.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/shared_constants.h"
#include "import/circles.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kOutputtingCircles = 2469;
constexpr int32_t kCircleKindNumber = 4;
// The ratio word is the axis ratio times 10000: 10000 is a true circle, 5000 an ellipse with ratio
// 0.5.
constexpr int32_t kCircularRatioWord = 10000;
// Below this a radius counts as none.
constexpr double kLeastCircleRadius = 1e-15;
// Ends further apart than this share of the radii make a spiral.
constexpr double kSpiralShare = 0.05;
constexpr int32_t kFewestSpiralSegments = 20;

// An angle taken into 0 .. 2pi.
double within_full_turn(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

bool circle_point_is_finite(const double* p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The plane angles of the loaded circle (degrees: about Z, about X, about Y).
void loaded_circle_angles(double* angles) {
  for (int32_t i = 0; i < 3; ++i) angles[i] = XJCIRC.rec.dbl(circle_word::kFrame + 2 * i);
}

// Local axes with their origin at p, turned by the plane angles.
void circle_axes_on(const double* p, double* angles) {
  double x = p[0], y = p[1], z = p[2];
  int32_t set = 0;
  SETLAX(x, y, z, angles[0], angles[1], angles[2], set);
}

// Has to follow every circle_axes_on, or the next entity would be worked out in the axes of this
// circle.
void circle_axes_off() {
  int32_t restore = 2;
  VTRALL(restore);
  double zero = 0;
  int32_t off = -99;
  SETLAX(zero, zero, zero, zero, zero, zero, off);
}

// The spiral arc from S to E about C as a POLYLINE of straight segments, the
// radius growing evenly with the angle.
void write_spiral(double* angles, int32_t pen, int32_t code, int32_t layer, double width, int16_t lw, double* C,
                  double r1, double r2, double a1, double a2) {
  // n segments need n + 1 vertices, hence the loop up to and including n. With radii 10 and 20
  // over half a turn, n is 20, and each step adds 9 degrees and 0.5 to the radius.
  const int32_t n = spiral_segment_count(r1, r2, a2 - a1);
  const double angle_step = (a2 - a1) / n, radius_step = (r2 - r1) / n;
  double start[3];
  ZERO_COORD(start);
  int32_t not_closed = 0;
  wdxf_polyline(start, angles, pen, code, layer, width, lw, not_closed, DXFOUT.output_list, DXFOUT.in_pspace);
  circle_axes_on(C, angles);
  // The angles count in the circle's plane, so the centre is taken into local axes, each vertex is
  // built there and LOCGLO turns it back before it is written.
  double local_centre[3] = {C[0], C[1], C[2]};
  GLOLOC(local_centre[0], local_centre[1], local_centre[2]);
  for (int32_t i = 0; i <= n; ++i) {
    const double a = a1 + i * angle_step, r = r1 + i * radius_step;
    double v[3] = {local_centre[0] + r * std::cos(a), local_centre[1] + r * std::sin(a), local_centre[2]};
    LOCGLO(v[0], v[1], v[2]);
    double bulge = 0;
    int32_t flags = 0;
    wdxf_arc_vertex(v, width, bulge, flags, pen, lw, code, layer, DXFOUT.output_list, DXFOUT.in_pspace);
  }
  int32_t unused = 0;
  wdxf_end_polyline(DXFOUT.output_list, DXFOUT.in_pspace, unused);
  DXFOUT.first_segment = 1;
  circle_axes_off();
}

}  // namespace

int32_t spiral_segment_count(double r1, double r2, double sweep) {
  // Mean radius times sweep is about the length of the arc, and one segment is given per 5 units
  // of it. Radii 100 and 200 over half a turn: 300 * 3.1416 / 2 / 5 = 94.2, so 94 segments.
  const double n = std::fabs(std::trunc((r1 + r2) * sweep / 2 / 5));
  // Written as a negated comparison because a NaN fails every comparison and so lands on the cap
  // too. The cast below is then reached with a value that fits.
  if (!(n < kMostSpiralSegments)) return kMostSpiralSegments;  // also a count of no number
  return n < kFewestSpiralSegments ? kFewestSpiralSegments : int32_t(n);
}

double DIST_3D(double* a, double* b) { return PTDIS3(a[0], a[1], a[2], b[0], b[1], b[2]); }

void ZERO_COORD(double* p) { p[0] = p[1] = p[2] = 0; }

void DXFOUT_CIRCLES() {
  int32_t kind = kCircleKindNumber, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  if (first <= last) {
    int32_t id = kOutputtingCircles;
    C_PRNTZ(id);
  }
  for (int32_t c = first; c <= last; ++c) {
    int32_t n = c;
    if (NEW_CR(n) <= 0) continue;
    GSTCIR(n);
    const CircleRecord& r = XJCIRC.rec;
    // A negative centre marks a deleted circle, 0 a removed one.
    int32_t centre = r.word(circle_word::kCentre), start = r.word(circle_word::kStart),
            end = r.word(circle_word::kEnd), ratio_word = r.word(circle_word::kRatio),
            further = r.word(circle_word::kFourth), pen_word = r.word(circle_word::kPen);
    if (centre <= 0) continue;
    // A full circle may be stored with no end point: it ends at its start.
    if (end == 0) end = start;
    // Tested after the missing end is filled in. A start or end on the centre point would give no
    // radius.
    if (start == 0 || start == centre || end == centre) continue;
    // A true circle needs no axis point, so a stored one is dropped and the angles count from the
    // local X axis. An ellipse without one has no axis direction and is left out.
    if (ratio_word == kCircularRatioWord)
      further = 0;
    else if (further == 0)
      continue;
    DXF_WRCRC(pen_word, ratio_word, centre, start, end, further);
  }
}

void DXF_WRCRC(int32_t& pen_word, int32_t& ratio_word, int32_t& centre, int32_t& start, int32_t& end,
               int32_t& further) {
  int32_t circle = XJCIRC.current, layer_word = XJCIRC.rec.word(circle_word::kLayer);
  UN_PACK(pen_word, layer_word, XJCML.pen, XJCML.thick, XJCML.ltype);
  int32_t layer = IGETLAY(layer_word);
  if (G_SKIP_OUTPUT(layer) != 0) return;
  // Decided by point numbers, not coordinates: two different points at the same place do not make
  // a full circle.
  int32_t full = start == end ? 1 : 0;
  double C[3], S[3], E[3], F[3], a1 = 0, a2 = 0, axis_angle = 0;
  GET_COPLANAR_CIR_COORDS(centre, start, end, further, C, S, E, F, a1, a2, axis_angle);
  double angles[3];
  loaded_circle_angles(angles);
  if (!circle_point_is_finite(C) || !circle_point_is_finite(S) || !circle_point_is_finite(E) ||
      !circle_point_is_finite(F) || !circle_point_is_finite(angles)) {
    ctrace_printf("DXF_WRCRC: circle %d has a value that is not a finite number; left out\n", circle);
    return;
  }
  const double r1 = DIST_3D(C, S), r2 = DIST_3D(C, E);
  if (r1 < kLeastCircleRadius || r2 < kLeastCircleRadius) return;

  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  int16_t lw = int16_t(weight);
  // The circle's attributes ride on the entity written next.
  int32_t kind = kCircleKindNumber, position = 0, owner = 0;
  // Called after the last early return, since attributes queued for a circle that is then left out
  // would go to the next entity.
  DXFOUT_NGAS(kind, circle, position, owner);
  int32_t pen = IGET_LPEN_OUT();

  // 0.0001f is not exactly 1/10000, so q for the word 10000 is only close to 1 and needs the
  // tolerance. The words 0 and 10000 go on as circular; 9999 is already an ellipse.
  const double q = ratio_word * double(0.0001f);
  if (std::fabs(q) >= 0.00001 && std::fabs(q - 1) >= 0.00001) {
    double ratio = ratio_word / 10000.0;
    wdxf_ellipse(angles, pen, code, layer, ratio, width, C, S, E, F, a1, a2, axis_angle, full, DXFOUT.output_list,
                 DXFOUT.in_pspace);
  } else if (std::fabs(r1 - r2) / (r1 + r2) >= kSpiralShare) {
    // Radii 10 and 11 give 1 / 21 = 0.048 and still pass as an arc; 10 and 12 give 2 / 22 = 0.091
    // and come here.
    write_spiral(angles, pen, code, layer, width, lw, C, r1, r2, a1, a2);
  } else {
    wdxf_arc(angles, pen, code, layer, width, lw, C, S, E, a1, a2, full, DXFOUT.output_list, DXFOUT.in_pspace);
  }
}

// Returns the points in global coordinates, with S, E and F moved into the plane through the
// centre, and the angles in radians with a1 <= a2. For a full circle a1 equals a2, so the caller's
// full flag has to tell it from an empty arc.
void GET_COPLANAR_CIR_COORDS(int32_t& centre, int32_t& start, int32_t& end, int32_t& further, double* C, double* S,
                             double* E, double* F, double& a1, double& a2, double& axis_angle) {
  GETXYZ(centre, C);
  GETXYZ(start, S);
  GETXYZ(end, E);
  if (further != 0)
    GETXYZ(further, F);
  else
    ZERO_COORD(F);
  double angles[3];
  loaded_circle_angles(angles);
  circle_axes_on(C, angles);
  for (double* p : {C, S, E, F}) GLOLOC(p[0], p[1], p[2]);
  // The points pressed into the circle's plane.
  S[2] = E[2] = F[2] = C[2];
  double sx = S[0] - C[0], sy = S[1] - C[1], ex = E[0] - C[0], ey = E[1] - C[1];
  axis_angle = 0;
  if (further != 0) {
    double fx = F[0] - C[0], fy = F[1] - C[1];
    axis_angle = within_full_turn(ANGLE_WITH_X_AXIS(fx, fy));
    // Turning both ends back by the axis angle makes a1 and a2 count from the direction of the
    // further point, not from the local X axis.
    rotate_point_2d(sx, sy, -axis_angle);
    rotate_point_2d(ex, ey, -axis_angle);
  }
  a1 = within_full_turn(std::atan2(sy, sx));
  a2 = within_full_turn(std::atan2(ey, ex));
  // Counter-clockwise from a1 to a2.
  if (a2 < a1) {
    // From 270 to 90 degrees, a1 becomes -90 and the sweep a2 - a1 is 180. So a1 may be negative
    // on return.
    if (a1 > 0)
      a1 -= kTwoPi;
    else
      a2 += kTwoPi;
  }
  for (double* p : {S, E, F}) LOCGLO(p[0], p[1], p[2]);
  if (further == 0) ZERO_COORD(F);
  // C was turned into local coordinates with the others but is not in the loop above, so its
  // global values are read again.
  GETXYZ(centre, C);
  circle_axes_off();
}
