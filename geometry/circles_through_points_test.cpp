#include "geometry/circles_through_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/shared_constants.h"

namespace {

struct ArcCase {
  int32_t mode;
  double t;
  double expected;
};

TEST(Arcmin, MinorAndMajorArcs) {
  const ArcCase cases[] = {
      {1, 4.0, 4.0 - 2 * kPi},     // more than half a turn: the short way back
      {1, -4.0, 2 * kPi - 4.0},
      {1, kPi, kPi},               // half a turn stays
      {1, -kPi, -kPi},
      {1, 1.0, 1.0},               // already minor
      {1, 0.0, 0.0},
      {5, 4.0, 4.0 - 2 * kPi},     // any mode from 1 up asks for the minor arc
      {0, 0.0, 2 * kPi},           // nothing swept: the full circle
      {0, -1.0, 2 * kPi - 1.0},    // the long way round the other side
      {0, 1.0, 1.0 - 2 * kPi},
      {0, kPi, kPi},
      {0, 4.0, 4.0},               // already major
      {-3, -4.0, -4.0},
  };
  for (const ArcCase& c : cases) {
    int32_t mode = c.mode;
    double t = c.t;
    ARCMIN(mode, t);
    EXPECT_NEAR(t, c.expected, 1e-12) << "mode " << c.mode << " t " << c.t;
  }
}

TEST(Arcmin, ComplementKeepsTheEndPoints) {
  // Both arcs join the same two points: the result differs by a whole turn.
  for (double t : {-5.0, -2.0, -0.5, 0.5, 2.0, 5.0}) {
    for (int32_t mode : {0, 1}) {
      double r = t;
      ARCMIN(mode, r);
      double turns = (r - t) / (2 * kPi);
      EXPECT_NEAR(turns, std::round(turns), 1e-12);
      EXPECT_LE(std::fabs(r), 2 * kPi);
    }
  }
}
}  // namespace
