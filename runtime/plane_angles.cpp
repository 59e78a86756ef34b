/*
 * Computes vector angles, brings angles into range and intersects lines. The degree and radian
 * range functions share one pattern: leave a non-finite angle as it is, cut a huge one with fmod,
 * then step by whole turns. arc_angle_diff builds on norm_angle_pi, and intersect_lines chains
 * line_coeffs into solve_lines, which rejects near-parallel lines by way of normals_angle.
 */
#include "runtime/plane_angles.h"

#include <cmath>

#include "runtime/upcalls.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.570796326794897;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

void reduce_huge_angle(double& angle, double period) {
  // fmod keeps the sign and the result may still be outside the target range, so callers must step
  // afterwards. With period 360 the cut starts above 23040.
  if (std::fabs(angle) > 64 * period) angle = std::fmod(angle, period);
}

double vec_angle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  // Tested before the division by dx. A zero vector also ends here and gives pi/2.
  if (std::fabs(dx) < 1e-6) return dy >= 0 ? kHalfPi : -kHalfPi;
  if (std::fabs(dy) < 1e-6) return dx >= 0 ? 0.0 : kPi;
  double a = std::atan(dy / dx);
  // atan only covers -pi/2 .. pi/2, so a vector pointing left is turned by pi: (-1, -1) gives pi/4
  // + pi.
  return dx < 0 ? a + kPi : a;
}

void norm_angle_360(double& angle, int flag) {
  // Infinity minus a turn is still infinity, so the loops below would not end.
  if (!std::isfinite(angle)) return;
  reduce_huge_angle(angle, 360.0);
  if (flag) {
    while (angle > 360.0) angle -= 360.0;
    while (angle < -360.0) angle += 360.0;
  } else {
    while (angle >= 360.0) angle -= 360.0;
    while (angle <= -360.0) angle += 360.0;
  }
}

void norm_angle_pos(double& angle) {
  if (!std::isfinite(angle)) return;
  reduce_huge_angle(angle, 360.0);
  while (angle >= 360.0) angle -= 360.0;
  while (angle < 0.0) angle += 360.0;
  if (angle >= 360.0) angle = 0.0;  // a tiny negative angle plus 360 rounds to 360
}

void norm_angle_pi(double& angle) {
  if (!std::isfinite(angle)) return;
  reduce_huge_angle(angle, kTwoPi);
  while (std::fabs(angle) > kPi) angle += angle > kPi ? -kTwoPi : kTwoPi;
}

int arc_angle_diff(double start, double end, double reference, double& difference) {
  norm_angle_pi(start);
  norm_angle_pi(end);
  norm_angle_pi(reference);
  double d1 = start - reference;
  double d2 = end - reference;
  // Wrapping again is needed across pi: for 3.0, -3.0 and reference 2.9, d1 is 0.1 and d2 is -5.9,
  // which becomes 0.283 + 0.1.
  norm_angle_pi(d1);
  norm_angle_pi(d2);
  difference = d2 - d1;
  return d1 < 0 ? 1 : 0;
}

void ccw_angle_between(double x1, double y1, double x2, double y2, double& angle) {
  if (x1 == x2 && y1 == y2) {
    angle = kTwoPi;
    return;
  }
  double a1 = vec_angle(0.0, 0.0, x1, y1);
  double a2 = vec_angle(0.0, 0.0, x2, y2);
  normalize_angle(a1);
  normalize_angle(a2);
  double d = a2 - a1;
  normalize_angle(d);
  if (d < 0) d += kTwoPi;
  angle = d;
}

void ccw_angle_about(double x1, double y1, double x2, double y2, double cx, double cy,
                     double& angle) {
  ccw_angle_between(x1 - cx, y1 - cy, x2 - cx, y2 - cy, angle);
}

void line_coeffs(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
  a = y2 - y1;
  b = x1 - x2;
  // Done before scaling, so points closer than 1e-5 in both directions count as one and get the
  // horizontal line.
  if (std::fabs(a) < 1e-5) a = 0.0;
  if (std::fabs(b) < 1e-5) b = 0.0;
  if (a != 0.0 || b != 0.0) {
    double m = std::fmax(std::fabs(a), std::fabs(b));
    a /= m;
    b /= m;
  } else {
    a = 0.0;
    b = 1.0;
  }
  // Uses the scaled a and b, which puts point 1 on the line.
  c = -(x1 * a + y1 * b);
}

double normals_angle(double a1, double b1, double a2, double b2) {
  double dot = a1 * a2 + b1 * b2;
  if (std::fabs(dot) < 1e-16) return kHalfPi;
  return std::atan(std::fabs((a1 * b2 - a2 * b1) / dot));
}

int solve_lines(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                double& y) {
  double degrees = normals_angle(a1, b1, a2, b2) * 57.29577951308232;
  // The negated comparison also rejects a NaN angle.
  if (!(degrees > 0.1)) return 0;
  double det = a1 * b2 - a2 * b1;
  x = (b1 * c2 - b2 * c1) / det;
  y = (a2 * c1 - a1 * c2) / det;
  return 1;
}

int intersect_lines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, double& x, double& y) {
  double a1, b1, c1, a2, b2, c2;
  line_coeffs(x1, y1, x2, y2, a1, b1, c1);
  line_coeffs(x3, y3, x4, y4, a2, b2, c2);
  return solve_lines(a1, b1, c1, a2, b2, c2, x, y);
}

int is_point_equal(const double p1[3], const double p2[3], int flag_2d) {
  // Negated so that a NaN coordinate makes the points unequal.
  if (!(std::fabs(p1[0] - p2[0]) < 1e-10) || !(std::fabs(p1[1] - p2[1]) < 1e-10)) return 0;
  if (!flag_2d && !(std::fabs(p1[2] - p2[2]) < 1e-10)) return 0;
  return 1;
}
