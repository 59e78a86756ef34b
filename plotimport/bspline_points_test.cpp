// The points along a cubic B-spline of control points: its ends, a cubic
// Bezier as the four-point case, a knot point of a five-point spline, lower
// orders for fewer points, and the number of points asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dwgread/upcalls.h"

namespace {

std::vector<double> evaluate(std::vector<double> control, int32_t m) {
  int32_t n = int32_t(control.size() / 3);
  std::vector<double> out(3 * size_t(m + 1), -99.0);
  bspline_points(control.data(), n, out.data(), m);
  return out;
}

void expect_point(const std::vector<double>& out, int32_t i, double x, double y, double z) {
  EXPECT_NEAR(out[3 * size_t(i)], x, 1e-12) << "point " << i;
  EXPECT_NEAR(out[3 * size_t(i) + 1], y, 1e-12) << "point " << i;
  EXPECT_NEAR(out[3 * size_t(i) + 2], z, 1e-12) << "point " << i;
}

TEST(BsplinePoints, FourControlPointsGiveTheCubicBezierFromFirstToLastPoint) {
  const std::vector<double> p = {0, 0, 0, 1, 3, 0, 4, 3, 1, 5, 0, 2};
  const auto out = evaluate(p, 5);
  expect_point(out, 0, 0, 0, 0);
  // B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3 at t = 0.25, 0.5.
  auto bezier = [&](double t, int c) {
    const double s = 1 - t;
    return s * s * s * p[c] + 3 * t * s * s * p[3 + c] + 3 * t * t * s * p[6 + c] + t * t * t * p[9 + c];
  };
  expect_point(out, 1, bezier(0.25, 0), bezier(0.25, 1), bezier(0.25, 2));
  expect_point(out, 2, bezier(0.5, 0), bezier(0.5, 1), bezier(0.5, 2));
  expect_point(out, 4, 5, 0, 2);
  EXPECT_EQ(out[15], -99.0) << "only m points are written";
}

TEST(BsplinePoints, FiveControlPointsPassTheInnerKnotAtTheWeightsOfTheBasis) {
  // Knots 0 0 0 0 1 2 2 2 2: at u = 1 the basis is (0, 1/4, 1/2, 1/4, 0).
  const auto out = evaluate({0, 0, 0, 4, 0, 0, 4, 8, 0, 8, 8, 0, 8, 0, 0}, 3);
  expect_point(out, 0, 0, 0, 0);
  expect_point(out, 1, 0.25 * 4 + 0.5 * 4 + 0.25 * 8, 0.5 * 8 + 0.25 * 8, 0);
  expect_point(out, 2, 8, 0, 0);
}

TEST(BsplinePoints, CollinearControlPointsGivePointsInOrderAlongTheirLine) {
  std::vector<double> p;
  for (int i = 0; i < 10; ++i) p.insert(p.end(), {double(i), 2.0 * i, 0});
  const auto out = evaluate(p, 80);
  for (int32_t i = 0; i < 80; ++i) {
    EXPECT_NEAR(out[3 * size_t(i) + 1], 2 * out[3 * size_t(i)], 1e-9);
    if (i > 0) {
      EXPECT_GT(out[3 * size_t(i)], out[3 * size_t(i - 1)]);
    }
  }
  expect_point(out, 79, 9, 18, 0);
}

// The basis N(i, k, t) by the Cox-de Boor recursion on integer knots, a
// term over a knot span of 0 counting 0, order 1 on half-open spans.
double basis(const std::vector<int>& knots, int i, int k, double t) {
  if (k == 1) return knots[size_t(i)] <= t && t < knots[size_t(i + 1)] ? 1.0 : 0.0;
  double sum = 0;
  const int a = knots[size_t(i + k - 1)] - knots[size_t(i)], b = knots[size_t(i + k)] - knots[size_t(i + 1)];
  if (a != 0) sum += (t - knots[size_t(i)]) / a * basis(knots, i, k - 1, t);
  if (b != 0) sum += (knots[size_t(i + k)] - t) / b * basis(knots, i + 1, k - 1, t);
  return sum;
}

TEST(BsplinePoints, PointsFollowTheCoxDeBoorSumOnTheClampedKnots) {
  struct Case {
    int n, m;
  } cases[] = {{4, 2}, {4, 9}, {5, 7}, {7, 33}, {12, 50}, {20, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " control points, " + std::to_string(c.m) + " points");
    std::vector<double> control;
    for (int i = 0; i < c.n; ++i)
      control.insert(control.end(), {std::cos(i * 1.3) * 7 + i, std::sin(i * 0.7) * 5, 0.5 * i});
    // Knots: four times 0, 1 .. n - 4, four times n - 3.
    std::vector<int> knots(4, 0);
    for (int j = 1; j <= c.n - 4; ++j) knots.push_back(j);
    knots.insert(knots.end(), 4, c.n - 3);
    const auto out = evaluate(control, c.m);
    const double s = double(c.n - 3) / (c.m - 1);
    for (int j = 0; j + 1 < c.m; ++j) {
      const double t = j * s;
      double want[3] = {0, 0, 0};
      for (int i = 0; i < c.n; ++i) {
        const double w = basis(knots, i, 4, t);
        for (int k = 0; k < 3; ++k) want[k] += w * control[3 * size_t(i) + size_t(k)];
      }
      expect_point(out, j, want[0], want[1], want[2]);
    }
    expect_point(out, c.m - 1, control[3 * size_t(c.n - 1)], control[3 * size_t(c.n - 1) + 1],
                 control[3 * size_t(c.n - 1) + 2]);
  }
}

TEST(BsplinePoints, FewerThanFourPointsLowerTheOrder) {
  // Two points: the straight line; three: the quadratic Bezier.
  const auto line = evaluate({0, 0, 0, 10, 20, 0}, 5);
  for (int32_t i = 0; i < 5; ++i) expect_point(line, i, 2.5 * i, 5.0 * i, 0);
  const auto quad = evaluate({0, 0, 0, 1, 2, 0, 2, 0, 0}, 3);
  expect_point(quad, 1, 1, 1, 0);
  const auto one = evaluate({3, 4, 5}, 3);
  for (int32_t i = 0; i < 3; ++i) expect_point(one, i, 3, 4, 5);
}

TEST(BsplinePoints, ASinglePointAskedForIsTheLastControlPointAndNothingIsWrittenForNone) {
  const auto out = evaluate({0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 3, 3}, 1);
  expect_point(out, 0, 3, 3, 3);
  EXPECT_EQ(out[3], -99.0);
  const auto none = evaluate({0, 0, 0, 1, 1, 0}, 0);
  EXPECT_EQ(none[0], -99.0);
}

}  // namespace
