#include "geometry/bezier_pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The points of the chain's pieces at fine steps.
std::vector<std::array<double, 3>> flattened(const BezierChain& c, int32_t steps) {
  std::vector<std::array<double, 3>> out;
  for (int32_t start = 0; start + c.degree < c.count(); start += c.degree)
    for (int32_t k = start == 0 ? 0 : 1; k <= steps; ++k) {
      std::array<double, 3> p;
      bezier_point(c.points.data() + 3 * start, c.degree, double(k) / steps, p.data());
      out.push_back(p);
    }
  return out;
}

// Knots and weights that define no curve give no chain, so the caller keeps
// its own fallback.
TEST(BezierPieces, KnotsAndWeightsThatDefineNoCurveGiveNoChain) {
  const std::vector<double> points = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int32_t degree;
    std::vector<double> knots, weights;
  } cases[] = {
      {"degree 0", 0, {0, 1, 2, 3}, {}},
      {"too few points for the degree", 4, {0, 0, 0, 0, 0, 1, 1, 1, 1}, {}},
      {"knots of the wrong count", 3, {0, 0, 0, 0, 1, 1, 1}, {}},
      {"knots running backwards", 3, {0, 0, 0, 0, 1, 1, 0.5, 1}, {}},
      {"a knot that is no number", 3, {0, 0, 0, 0, nan, 1, 1, 1}, {}},
      {"weights of the wrong count", 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1}},
      {"a weight of zero", 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 1, 1}},
      {"all knots equal", 3, {1, 1, 1, 1, 1, 1, 1, 1}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(bezier_chain(c.degree, c.knots, points, c.weights, 1e-9).degree, 0) << c.what;
}

// A circle as a rational quadratic of nine points becomes cubics within the
// tolerance asked for, and its measured length is the circle's to a
// millionth.
TEST(BezierPieces, ARationalCircleBecomesCubicsWithinTheTolerance) {
  const double w = std::sqrt(0.5);
  const std::vector<double> points = {10, 0, 0, 10, 10, 0, 0, 10, 0, -10, 10, 0, -10, 0, 0,
                                      -10, -10, 0, 0, -10, 0, 10, -10, 0, 10, 0, 0};
  const std::vector<double> knots = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  const std::vector<double> weights = {1, w, 1, w, 1, w, 1, w, 1};
  for (double tolerance : {1e-3, 1e-8}) {
    const BezierChain c = bezier_chain(2, knots, points, weights, tolerance);
    ASSERT_EQ(c.degree, 3);
    for (const auto& p : flattened(c, 16)) EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, tolerance) << tolerance;
    if (tolerance < 1e-6) {
      EXPECT_NEAR(bezier_chain_length_2d(c.points.data(), c.count(), 3), 20 * M_PI, 20 * M_PI * 1e-6);
    }
  }
}

// The length of a cubic piece with a tight bend is its own to a millionth
// against a fine flattening; a straight chain's is its chords'.
TEST(BezierPieces, LengthsAreTheCurvesOwn) {
  const BezierChain bend{3, {0, 0, 0, 10, 0, 0, 0, 1, 0, 10, 1, 0}};
  double flat = 0.0;
  const auto p = flattened(bend, 200000);
  for (size_t i = 1; i < p.size(); ++i) flat += std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1]);
  EXPECT_NEAR(bezier_chain_length_2d(bend.points.data(), 4, 3), flat, flat * 1e-6);
  const std::vector<double> straight = {0, 0, 0, 3, 4, 0, 3, 0, 0};
  EXPECT_NEAR(bezier_chain_length_2d(straight.data(), 3, 1), 9.0, 1e-12);
}

}  // namespace
