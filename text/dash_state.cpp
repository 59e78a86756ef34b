// Dash pattern set-up: the repeat length of a line type scaled to the drawing
// and the display, its accumulated element boundaries, the dash phase carried
// over undrawn segments, and the fit of a whole number of repeats around a
// circle or circular arc (ellipses and spiral arcs run on unfitted).
#include "text/dash_state.h"

#include <cmath>
#include <numbers>

#include "database/extents.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/shared_constants.h"
#include "graphics/block_display_list.h"
#include "graphics/kernel.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"
#include "text/line_types.h"

XjCml1Block XJCML1;

namespace {

constexpr double kMaxFittedRepeats = 1.0e6;

struct Point3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

Point3 point_of(int32_t p) {
  Point3 q;
  pnt_get(p, q.x, q.y, q.z);
  return q;
}

double distance(const Point3& a, const Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The angle swept counter-clockwise about the centre from start to end, in
// [0, 2pi); 0 when both are the same point (a full circle). Circles that do
// not lie in a plane parallel to xy measure the angle between the radii.
double swept_angle(int32_t start, int32_t centre, int32_t end) {
  if (start == end) return 0.0;
  const Point3 c = point_of(centre), s = point_of(start), e = point_of(end);
  const double sx = s.x - c.x, sy = s.y - c.y, ex = e.x - c.x, ey = e.y - c.y;
  const double flat = std::fabs(s.z - c.z) + std::fabs(e.z - c.z);
  if (flat > 1e-9 * (std::fabs(sx) + std::fabs(sy) + 1.0)) {
    const double rs = distance(s, c), re = distance(e, c);
    if (rs <= 0.0 || re <= 0.0) return 0.0;
    const double dot = (sx * ex + sy * ey + (s.z - c.z) * (e.z - c.z)) / (rs * re);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, dot)));
  }
  double a = std::atan2(ey, ex) - std::atan2(sy, sx);
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Repeat length of the current definition: |U x S_type x S_drawing|.
double repeat_length() { return std::fabs(XJCML.lt_scale * XJLTYP.current.repeat() * XJGSCA.LTSCAL); }

}  // namespace

void set_line_type_scale(double& scale) { XJGSCA.LTSCAL = scale; }

void advance_dash_phase(double d) {
  const double L = XJCML1.repeat;
  double p = XJCML1.position + d;
  // Whole repeats come off in one step; the result lies in (0, L] as if they
  // were taken one at a time. Without a repeat length the phase stays.
  // What the step leaves above L is one more repeat (taken off exactly), or,
  // for a distance too far for the repeat to be told apart in a double,
  // many repeats that subtracting one at a time would never clear: the exact
  // remainder serves both.
  if (L > 0.0 && p > L) {
    p -= (std::ceil(p / L) - 1.0) * L;
    if (p > L) p = std::fmod(p, L);
    if (p <= 0.0) p += L;
    XJCML1.position = p;
  } else if (L > 0.0) {
    XJCML1.position = p;
  }
}

void LINBRO(int32_t& code) {
  int32_t ltype = code < 0 ? -code : code;
  XJCML.ltype = ltype;
  XJCML.pattern_ltype = 0;
  if (ltype == 0) return;
  GET_LINTYP_DEFINITION(ltype);
  XJCML1.repeat = repeat_length();
  if (XJCML1.circle != 0 && IS_SPIRAL_ARC_OR_ELLIPSE(XJCML1.circle) == 1) {
    XJCML1.circle = 0;
    XJCML1.no_fit = 1;
  }
  if (XJCML1.circle == 0) XJCML.pattern_ltype = ltype;
  XJCML1.complex_around_circle = 0;
  if (XJCML1.circle != 0) {
    int32_t result = 0;
    CALC_CIRCLE_FIT_REP(result);
    if (result == 2) {
      int32_t solid = 0;
      LINSN3(solid);
      return;
    }
    if (result == 1 && IS_COMPLEX_LINTYP() == 1) XJCML1.complex_around_circle = 1;
  }
  SET_ACCUM_LEN(ltype);
}

void SET_ACCUM_LEN(int32_t& ltype) {
  GET_LINTYP_DEFINITION(ltype);
  LineTypeRecord& rec = XJLTYP.current;
  const double L = XJCML1.repeat;
  int32_t count = rec.count();
  if (count < 0) count = 0;
  if (count > kLineTypeElements) count = kLineTypeElements;
  double sum = 0.0;
  for (int32_t k = 1; k <= count; ++k) {
    sum += rec.fraction(k) * L;
    XJCML1.bounds[k - 1] = sum;
  }
  if (rec.complex() == 0) return;
  const double type_repeat = rec.repeat();
  for (int32_t k = 1; k <= count; ++k) {
    double position = 0.0;
    if (rec.text_length(k) != 0) {
      const double before = k == 1 ? 0.0 : XJCML1.bounds[k - 2];
      const double along = type_repeat != 0.0 ? rec.along(k) / type_repeat * L : 0.0;
      position = (before + XJCML1.bounds[k - 1]) / 2.0 + along;
    }
    rec.set_real(ltype_word::kPosition, k, static_cast<float>(position));
  }
}

void LINBRZ(double& x, double& y, double& z) {
  if (block_list_recording() != 0) {
    int32_t opcode = list_op::kDashPhase;
    PXFIL2(opcode, x, y, z);
  }
  double u = 0.0, v = 0.0;
  SCRPTY(x, y, z, u, v);
  const double d = std::hypot(u - XJCML1.start_x, v - XJCML1.start_y);
  if (d == 0.0) return;
  advance_dash_phase(d);
  XJCML1.start_x = u;
  XJCML1.start_y = v;
}

void CALC_CIRCLE_FIT_REP(int32_t& result) {
  result = 0;
  XJCML1.fitted = 0;
  if (XJCML1.circle == 0) return;
  double len = 0.0;
  CALC_ARC_LENGTH(XJCML1.circle, len);
  const double s = XJCML.lt_scale * len;
  const double L = XJCML1.repeat;
  if (!(s > 0.0) || !(L > 0.0001)) return;
  const double ratio = s / L;
  // More repeats than this are not told apart around a circle: the pattern
  // runs on unfitted (and is drawn solid where it is finer than a pixel).
  if (ratio > kMaxFittedRepeats) return;
  const int32_t n = static_cast<int32_t>(std::round(ratio));
  if (ratio > 1.0) {
    const double fitted = s / n;
    XJCML1.fit_factor = fitted / L;
    XJCML1.repeat = fitted;
    result = 1;
  } else {
    result = 2;
  }
  XJCML1.fitted = n;
}

void CALC_ARC_LENGTH(int32_t& circle, double& len) {
  len = -1.0;
  if (circle <= 0) return;
  int32_t centre = 0, start = 0, end = 0, fourth = 0, zero = 0;
  double q = 1.0;
  XJCPTS(circle, centre, start, end, fourth, zero, q);
  if (centre <= 0) return;
  const double r = distance(point_of(centre), point_of(start));
  double sweep = swept_angle(start, centre, end);
  if (std::fabs(sweep) < 1e-20) sweep = kTwoPi;
  len = std::fabs(sweep) * r * q;
  if (q != 1.0 && sweep == kTwoPi) len = std::numbers::pi * (1.5 * r * (q + 1.0) - std::sqrt(r * r * q));
  XJCML1.sweep = sweep;
  const Point3 e = point_of(end);
  XJCML1.arc_end_x = e.x;
  XJCML1.arc_end_y = e.y;
}

int32_t IS_SPIRAL_ARC_OR_ELLIPSE(int32_t& circle) {
  int32_t centre = 0, start = 0, end = 0, fourth = 0, zero = 0;
  double q = 1.0;
  XJCPTS(circle, centre, start, end, fourth, zero, q);
  if (std::fabs(std::fabs(q) - 1.0) > static_cast<double>(0.02f)) return 1;
  if (centre <= 0 || start == end) return 0;
  const Point3 c = point_of(centre);
  const double r1 = distance(c, point_of(start)), r2 = distance(c, point_of(end));
  if (r2 > 0.0 && std::fabs(std::fabs(r1 / r2) - 1.0) > static_cast<double>(0.005f)) return 1;
  return 0;
}

double ANGLE_FROM_TRIG(double& c, double& s) {
  if (c >= 1.0) return 0.0;
  if (c <= -1.0) return std::numbers::pi;
  if (s >= 1.0) return std::numbers::pi / 2.0;
  if (s <= -1.0) return 1.5 * std::numbers::pi;
  double a = 0.0;
  if (std::fabs(c) > std::fabs(s)) {
    a = std::asin(s);
    if (c < 0.0) a = std::numbers::pi - a;
  } else {
    a = std::acos(c);
    if (s < 0.0) a = -a;
  }
  return a;
}
