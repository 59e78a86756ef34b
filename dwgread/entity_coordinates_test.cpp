#include "dwgread/entity_coordinates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geometry/matrices.h"

namespace {

constexpr double kTol = 1e-12;

void expect_vec(const double* got, double x, double y, double z, double tol = kTol) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

TEST(EntityCoordinates, WorldPlaneLeavesPointsAndGivesNoAngles) {
  const double n[3] = {0, 0, 1};
  double m[4][4];
  arbitrary_axis_matrix(n, m);
  const double col_x[3] = {m[0][0], m[1][0], m[2][0]}, col_y[3] = {m[0][1], m[1][1], m[2][1]};
  expect_vec(col_x, 1, 0, 0);
  expect_vec(col_y, 0, 1, 0);
  double p[3] = {1, 2, 3};
  ocs_to_wcs_point(n, p);
  expect_vec(p, 1, 2, 3);
  double ax = 9, ay = 9, az = 9, za = 9, xa = 9;
  EXPECT_EQ(ocs_arc_to_wcs(n, 0.0, ax, ay, az, za, xa), 0);
  EXPECT_EQ(ax, 0.0);
  EXPECT_EQ(ay, 0.0);
  EXPECT_EQ(az, 0.0);
}

TEST(EntityCoordinates, DownwardExtrusionMirrorsXAndZ) {
  const double n[3] = {0, 0, -1};
  double ax[3];
  arbitrary_axis_x_dir(ax, n);
  expect_vec(ax, -1, 0, 0);
  double p[3] = {1, 2, 3};
  ocs_to_wcs_point(n, p);
  expect_vec(p, -1, 2, -3);
  double about_x = 0, about_y = 0, about_z = 0, za = 0, xa = 0;
  EXPECT_EQ(ocs_arc_to_wcs(n, 0.0, about_x, about_y, about_z, za, xa), 1);
  EXPECT_NEAR(std::fabs(about_x) + std::fabs(about_y) + std::fabs(about_z), 180.0, 1e-9);
}

// The arbitrary-axis rule switches from Wy x N to Wz x N at 1/64.
TEST(EntityCoordinates, ArbitraryAxisThreshold) {
  const double near_z[3] = {0.01, 0, 0.99995};
  double ax[3];
  arbitrary_axis_x_dir(ax, near_z);
  const double len = std::hypot(0.99995, 0.01);
  expect_vec(ax, 0.99995 / len, 0, -0.01 / len);
  const double past[3] = {0.02, 0, 0.9998};
  arbitrary_axis_x_dir(ax, past);
  expect_vec(ax, 0, 1, 0);
  double a[3];
  arbitrary_x_axis(0.02, 0, 0.9998, a);
  expect_vec(a, 0, 1, 0);
}

// The three angles of a plane turned back into its extrusion by the writer's
// inverse give the same plane.
TEST(EntityCoordinates, AnglesAndExtrusionRoundTrip) {
  const double s = std::sqrt(0.75);
  const double cases[][3] = {{0, 0, -1}, {0.6, 0, 0.8}, {0.3, 0.4, s}, {-0.5, -0.5, std::sqrt(0.5)}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
    double about_x = 0, about_y = 0, about_z = 0, za = 0, xa = 0;
    ocs_arc_to_wcs(c, 0.0, about_x, about_y, about_z, za, xa);
    double n[3], rotation = 0, za2 = 0, xa2 = 0;
    angles_to_extrusion(about_z, about_x, about_y, n, rotation, za2, xa2);
    expect_vec(n, c[0], c[1], c[2], 1e-9);
    EXPECT_NEAR(za2, za, 1e-9);
    EXPECT_NEAR(xa2, xa, 1e-9);
    // A direction turned into the plane and back is the same direction.
    double v[3] = {0.3, -0.7, 0.2};
    rotate_direction(v, za, xa);
    turn_to_world(v, za, xa);
    expect_vec(v, 0.3, -0.7, 0.2, 1e-12);
  }
}

// The three angles rebuild the entity's plane through the engine's rotation
// (about Y, then X, then Z): a point of the entity's system lands where the
// arbitrary-axis rule puts it. (Within 1/64 of the Z axis, where the rule
// takes Wy x N, the angles keep the X axis level instead: that plane comes
// back turned about N by the small angle between the two.)
TEST(EntityCoordinates, AnglesRebuildThePlaneThroughTheEngineRotation) {
  const double s = std::sqrt(0.75);
  const double cases[][3] = {{0, 0, -1}, {0.6, 0, 0.8}, {0.3, 0.4, s}, {-0.5, -0.5, std::sqrt(0.5)},
                             {1, 0, 0},  {0, -1, 0},    {0.02, 0, 0.9998}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
    const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double n[3] = {c[0] / len, c[1] / len, c[2] / len};
    double about_x = 0, about_y = 0, about_z = 0, za = 0, xa = 0;
    ocs_arc_to_wcs(n, 0.0, about_x, about_y, about_z, za, xa);
    double t[16];
    VTRAN9(about_z, about_x, about_y, t);
    for (const auto& q : {std::array<double, 3>{1, 0, 0}, std::array<double, 3>{0, 1, 0},
                          std::array<double, 3>{2, -3, 5}}) {
      double x = q[0], y = q[1], z = q[2];
      DOTV4M(t, x, y, z);
      double p[3] = {q[0], q[1], q[2]};
      ocs_to_wcs_point(n, p);
      expect_vec(p, x, y, z, 1e-9);
    }
  }
}

TEST(EntityCoordinates, AngleOfDirectionInDegrees) {
  const struct {
    double dy, dx, deg;
  } cases[] = {{1, 0, 90}, {-1, 0, -90}, {0, -1, 180}, {-1, -1, 225}, {1, 1, 45}, {-1, 1, -45}};
  for (const auto& c : cases) EXPECT_NEAR(angle_deg_2d(c.dy, c.dx), c.deg, 1e-12) << c.dy << " " << c.dx;
}

TEST(EntityCoordinates, LinesMeetOrAreParallel) {
  double x = 0, y = 0;
  EXPECT_EQ(intersect_lines_2d(0, 0, 1, 1, 0, 1, 1, 0, x, y), 1);
  EXPECT_NEAR(x, 0.5, kTol);
  EXPECT_NEAR(y, 0.5, kTol);
  EXPECT_EQ(intersect_lines_2d(0, 0, 0, 1, 2, 0, 2, 1, x, y), 0);  // two vertical lines
  EXPECT_EQ(intersect_lines_2d(0, 0, 1, 1, 0, 1, 1, 2, x, y), 0);  // same slope
  EXPECT_EQ(intersect_lines_2d(0, 2, 4, 2, 3, -5, 3, 9, x, y), 1);  // horizontal meets vertical
  EXPECT_NEAR(x, 3, kTol);
  EXPECT_NEAR(y, 2, kTol);
  double px = 1, py = 0;
  rotate_point_2d(px, py, std::acos(-1.0) / 2);
  EXPECT_NEAR(px, 0, kTol);
  EXPECT_NEAR(py, 1, kTol);
}

TEST(BsplineFit, TwoPointsWithoutTangentsGiveTheirEndsTwice) {
  const double q[6] = {1, 2, 3, 4, 6, 3};
  const double zero[3] = {0, 0, 0};
  double p[12];
  ASSERT_EQ(fit_bspline(3, q, p, 2, zero, zero), 4);
  expect_vec(p, 1, 2, 3);
  expect_vec(p + 3, 1, 2, 3);
  expect_vec(p + 6, 4, 6, 3);
  expect_vec(p + 9, 4, 6, 3);
}

// The fitted curve passes through every fit point at its chord-length knot.
TEST(BsplineFit, CurvePassesThroughTheFitPoints) {
  const double q[] = {0, 0, 0, 1, 1, 0, 3, 1, 0, 4, 0, 1, 6, 2, 0};
  const int32_t n = 5, m = n + 2;
  const double t0[3] = {1, 0, 0}, t1[3] = {0.6, 0.8, 0};
  double p[3 * m];
  ASSERT_EQ(fit_bspline(3, q, p, n, t0, t1), m);
  // The knots as the fit makes them.
  double knots[n + 6] = {0, 0, 0, 0};
  for (int j = 4; j <= n + 1; ++j) knots[j] = knots[j - 1] + distance_3d(q + 3 * (j - 3), q + 3 * (j - 4));
  for (int j = n + 2; j < n + 6; ++j) knots[j] = knots[n + 1] + distance_3d(q + 3 * (n - 1), q + 3 * (n - 2));
  for (int i = 1; i < n - 1; ++i) {
    const double t = knots[i + 3];
    const int32_t s = find_knot_span(m - 1, 3, t, knots);
    double b[4];
    ASSERT_TRUE(bspline_basis(s, 3, t, knots, b));
    double point[3] = {0, 0, 0};
    for (int j = 0; j <= 3; ++j)
      for (int c = 0; c < 3; ++c) point[c] += b[j] * p[3 * (s - 3 + j) + c];
    expect_vec(point, q[3 * i], q[3 * i + 1], q[3 * i + 2], 1e-9);
  }
  expect_vec(p + 3, 0 + distance_3d(q, q + 3) / 3, 0, 0);
}

// Coincident fit points give no fit (no division by zero, no NaN).
TEST(BsplineFit, CoincidentPointsReportFailure) {
  const double q[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  const double t[3] = {1, 0, 0};
  double p[18];
  EXPECT_EQ(fit_bspline(3, q, p, 4, t, t), 0);
  EXPECT_EQ(fit_bspline(3, q, p, 1, t, t), 0);
}

}  // namespace
