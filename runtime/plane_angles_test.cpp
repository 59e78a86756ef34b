/*
 * Checks the plane-geometry helpers at their edges: axis-parallel and zero vectors, angles on a
 * range limit, angles too large for plain stepping, arcs across pi, near-parallel lines and points
 * just inside or outside the tolerance. The cases keep their data in local variables, so they do
 * not depend on each other's order.
 */
#include "runtime/plane_angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;

TEST(PlaneAngles, VectorAngles) {
  EXPECT_NEAR(vec_angle(0, 0, -1, -1), 5 * kPi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(vec_angle(0, 0, 0, -2), -1.570796326794897);
  // A zero vector takes the vertical branch, where dy >= 0 selects the positive angle.
  EXPECT_DOUBLE_EQ(vec_angle(0, 0, 0, 0), 1.570796326794897);
  EXPECT_DOUBLE_EQ(vec_angle(1, 1, -3, 1), kPi);
  EXPECT_DOUBLE_EQ(vec_angle(1, 1, 3, 1), 0.0);
  EXPECT_NEAR(vec_angle(0, 0, 1, 1), kPi / 4, 1e-15);
  EXPECT_NEAR(vec_angle(0, 0, -1, 1), 3 * kPi / 4, 1e-15);
}

TEST(PlaneAngles, NormalisesAngles) {
  const struct {
    double in;
    int flag;
    // A limit stays with flag 1 and steps to 0 with flag 0. Stepping keeps the sign: -725 gains
    // two turns and ends at -5, not 355.
    double out;
  } deg[] = {{360, 1, 360}, {360, 0, 0}, {-360, 1, -360}, {-360, 0, 0},
             {725, 1, 5},   {725, 0, 5}, {-725, 0, -5},   {0, 0, 0}};
  for (const auto& c : deg) {
    double a = c.in;
    norm_angle_360(a, c.flag);
    EXPECT_DOUBLE_EQ(a, c.out) << c.in << " flag " << c.flag;
  }
  const double pos[][2] = {{360, 0}, {-90, 270}, {725, 5}, {-1e-15, 0}, {359.5, 359.5}};
  for (const auto& c : pos) {
    double a = c[0];
    norm_angle_pos(a);
    EXPECT_DOUBLE_EQ(a, c[1]) << c[0];
  }

  // Any finite angle comes into range, not only those within four turns.
  for (double in : {0.5, 4.0, -4.0, 10.0, 100.0, -1000.0, 1e6, -3e9, 1e300}) {
    double a = in;
    norm_angle_pi(a);
    EXPECT_LE(std::fabs(a), kPi) << in;
    // For the largest values a - in rounds away digits of a, so only the range is checked.
    if (std::fabs(in) < 1e6) {
      // remainder is near 0 when a and in differ by whole turns, however many were removed.
      EXPECT_NEAR(std::remainder(a - in, 2 * kPi), 0.0, 1e-9) << in;
    }
  }
  double a = 4.0;
  norm_angle_pi(a);
  EXPECT_DOUBLE_EQ(a, 4.0 - 2 * kPi);
  // Pi itself must stay, as the loop runs only while the magnitude is greater than pi.
  a = kPi;
  norm_angle_pi(a);
  EXPECT_DOUBLE_EQ(a, kPi);
  a = 1e300;  // huge degrees too must end
  norm_angle_360(a, 0);
  EXPECT_LT(std::fabs(a), 360.0);
}

TEST(PlaneAngles, ArcAndCounterClockwiseAngles) {
  double d = 0;
  // The start lies 0.5 before the reference, so d1 is negative and the result is 1.
  EXPECT_EQ(arc_angle_diff(0.5, 1.5, 1.0, d), 1);
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_EQ(arc_angle_diff(3.0, -3.0, 2.9, d), 0);  // the sweep crosses pi
  EXPECT_NEAR(d, 2 * kPi - 6.0, 1e-12);

  double ang = 0;
  ccw_angle_about(5, 5, 5, 5, 1, 1, ang);  // coincident points
  EXPECT_DOUBLE_EQ(ang, 6.283185307179586);
  ccw_angle_between(1, 0, 0, 1, ang);
  EXPECT_NEAR(ang, kPi / 2, 1e-15);
  // A quarter turn clockwise is counted the other way round, as three quarters.
  ccw_angle_between(0, 1, 1, 0, ang);
  EXPECT_NEAR(ang, 3 * kPi / 2, 1e-15);
  ccw_angle_about(3, 2, 2, 1, 2, 2, ang);  // (1,0) to (0,-1) about (2,2)
  EXPECT_NEAR(ang, 3 * kPi / 2, 1e-15);
}

TEST(PlaneAngles, IntersectsLines) {
  double x = -7, y = -7;
  EXPECT_EQ(intersect_lines(0, 0, 2, 2, 0, 2, 2, 0, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
  EXPECT_EQ(intersect_lines(0, 0, 10, 0, 0, 5, 5, 5, x, y), 0);  // parallel

  // Lines 0.05 degrees apart count as parallel and leave the output untouched.
  double t = std::tan(0.05 * kPi / 180);
  // No intersection in this case has a coordinate of -7, so an unwanted write would show.
  x = y = -7;
  EXPECT_EQ(intersect_lines(0, 0, 100, 0, 0, 1, 100, 1 + 100 * t, x, y), 0);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  // 0.2 degrees is enough.
  t = std::tan(0.2 * kPi / 180);
  EXPECT_EQ(intersect_lines(0, 0, 100, 0, 0, 1, 100, 1 + 100 * t, x, y), 1);
  // The first line is the x axis, so the crossing has y = 0; its x is far off, near -286.
  EXPECT_NEAR(y, 0.0, 1e-9);

  double a, b, c;
  line_coeffs(3, 3, 3, 3, a, b, c);  // one point: the horizontal through it
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, -3);
  // The raw coefficients are 2 and -4; dividing by the larger magnitude, 4, gives 0.5 and -1.
  line_coeffs(0, 0, 4, 2, a, b, c);
  EXPECT_DOUBLE_EQ(a, 0.5);
  EXPECT_DOUBLE_EQ(b, -1.0);
  EXPECT_DOUBLE_EQ(normals_angle(1, 0, 0, 1), 1.570796326794897);
}

TEST(PlaneAngles, PointEquality) {
  double p[3] = {1, 2, 3};
  double q[3] = {1 + 1e-11, 2, 3};
  EXPECT_EQ(is_point_equal(p, q, 0), 1);
  // The first offset, 1e-11, is inside the 1e-10 tolerance; this one is ten times the tolerance.
  q[0] = 1 + 1e-9;
  EXPECT_EQ(is_point_equal(p, q, 0), 0);
  double r[3] = {1, 2, 4};
  EXPECT_EQ(is_point_equal(p, r, 0), 0);
  EXPECT_EQ(is_point_equal(p, r, 1), 1);
}
}  // namespace
