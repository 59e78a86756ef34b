#include "dwgkit/spline_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dwgkit/readers.h"
#include "dwgkit/testing/corpus.h"

namespace dwgkit {
namespace {

// The point of a cubic B-spline at u (de Boor).
Point3 point_at(const std::vector<double>& U, const std::vector<Point3>& P, double u) {
  size_t j = 3;
  while (j + 1 < P.size() && u >= U[j + 1]) ++j;
  Point3 d[4];
  for (int i = 0; i < 4; ++i) d[i] = P[j - 3 + i];
  for (int r = 1; r <= 3; ++r)
    for (int i = 3; i >= r; --i) {
      const size_t k = j - 3 + i;
      const double span = U[k + 4 - r] - U[k];
      const double a = span == 0 ? 0 : (u - U[k]) / span;
      d[i] = {(1 - a) * d[i - 1].x + a * d[i].x, (1 - a) * d[i - 1].y + a * d[i].y, (1 - a) * d[i - 1].z + a * d[i].z};
    }
  return d[3];
}

// A drawing program's spline through 12 fit points (chord spacing, no end
// tangents): the kit gives the same knots and control points as its file.
TEST(SplineFit, MatchesTheControlPointsOfADrawingProgram) {
  auto d = open_dxf("ezdxf__uncommon.dxf");
  ASSERT_TRUE(d);
  const Record* r = d->find(0x251);
  ASSERT_TRUE(r && r->type == "SPLINE");
  const Spline s = read_spline(*r);
  ASSERT_EQ(s.fit_points.size(), 12u);
  std::vector<double> knots;
  std::vector<Point3> controls;
  ASSERT_TRUE(cubic_through_fit_points(s.fit_points, KnotSpacing::Chord, {}, {}, knots, controls));
  ASSERT_EQ(knots.size(), s.knots.size());
  for (size_t i = 0; i < knots.size(); ++i) EXPECT_NEAR(knots[i], s.knots[i], 1e-9) << i;
  ASSERT_EQ(controls.size(), s.control_points.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_NEAR(controls[i].x, s.control_points[i].x, 1e-9) << i;
    EXPECT_NEAR(controls[i].y, s.control_points[i].y, 1e-9) << i;
  }
}

// Each spacing gives its parameters; the curve passes through every fit
// point at its parameter and leaves its ends with the given derivatives.
TEST(SplineFit, SpacingsAndTangents) {
  const std::vector<Point3> q = {{0, 0, 0}, {3, 4, 0}, {3, 5, 1}, {7, 5, 1}};  // chords 5, sqrt 2, 4
  const double r2 = std::sqrt(2.0);
  struct Case {
    KnotSpacing spacing;
    std::vector<double> u;
  } cases[] = {
      {KnotSpacing::Chord, {0, 5, 5 + r2, 9 + r2}},
      {KnotSpacing::SquareRootChord, {0, std::sqrt(5.0), std::sqrt(5.0) + std::sqrt(r2), std::sqrt(5.0) + std::sqrt(r2) + 2}},
      {KnotSpacing::Uniform, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (bool tangents : {false, true}) {
      SCOPED_TRACE(std::to_string(int(c.spacing)) + (tangents ? " with tangents" : ""));
      const Point3 t0 = tangents ? Point3{0, 6, 0} : Point3{}, t1 = tangents ? Point3{-2, 0, 3} : Point3{};
      std::vector<double> U;
      std::vector<Point3> P;
      ASSERT_TRUE(cubic_through_fit_points(q, c.spacing, t0, t1, U, P));
      ASSERT_EQ(P.size(), q.size() + 2);
      const std::vector<double> expected = {c.u[0], c.u[0], c.u[0], c.u[0], c.u[1], c.u[2],
                                            c.u[3], c.u[3], c.u[3], c.u[3]};
      ASSERT_EQ(U.size(), expected.size());
      for (size_t i = 0; i < U.size(); ++i) EXPECT_NEAR(U[i], expected[i], 1e-12) << i;
      for (size_t k = 0; k < q.size(); ++k) {
        const Point3 p = point_at(U, P, c.u[k]);
        EXPECT_NEAR(p.x, q[k].x, 1e-9) << k;
        EXPECT_NEAR(p.y, q[k].y, 1e-9) << k;
        EXPECT_NEAR(p.z, q[k].z, 1e-9) << k;
      }
      // The end derivative of a clamped cubic: 3 (P1 - P0) / (U4 - U3).
      const double h0 = U[4] - U[3], h1 = U[6] - U[5];
      if (tangents) {
        EXPECT_NEAR(3 * (P[1].y - P[0].y) / h0, 6, 1e-9);
        EXPECT_NEAR(3 * (P[5].x - P[4].x) / h1, -2, 1e-9);
        EXPECT_NEAR(3 * (P[5].z - P[4].z) / h1, 3, 1e-9);
      } else {
        // No bending at either end: second differences near the ends vanish.
        const double h = 1e-4;
        for (double sign : {1.0, -1.0}) {
          const double at = sign > 0 ? U.front() : U.back();
          const Point3 a = point_at(U, P, at), b = point_at(U, P, at + sign * h), c = point_at(U, P, at + 2 * sign * h);
          EXPECT_NEAR((c.x - 2 * b.x + a.x) / (h * h), 0, 1e-3);
          EXPECT_NEAR((c.y - 2 * b.y + a.y) / (h * h), 0, 1e-3);
          EXPECT_NEAR((c.z - 2 * b.z + a.z) / (h * h), 0, 1e-3);
        }
      }
    }
  }
}

TEST(SplineFit, RefusesTooFewOrRepeatedPoints) {
  std::vector<double> U = {1};
  std::vector<Point3> P = {{1, 1, 1}};
  EXPECT_FALSE(cubic_through_fit_points({{1, 2, 3}}, KnotSpacing::Chord, {}, {}, U, P));
  EXPECT_TRUE(U.empty() && P.empty());
  for (KnotSpacing spacing : {KnotSpacing::Chord, KnotSpacing::SquareRootChord}) {
    EXPECT_FALSE(cubic_through_fit_points({{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}}, spacing, {}, {}, U, P));
    EXPECT_TRUE(U.empty() && P.empty());
  }
  // Numbers beyond use give no curve either.
  EXPECT_FALSE(cubic_through_fit_points({{0, 0, 0}, {1e308, 0, 0}, {-1e308, 0, 0}}, KnotSpacing::Chord, {}, {}, U, P));
  EXPECT_TRUE(U.empty() && P.empty());
}

}  // namespace
}  // namespace dwgkit
