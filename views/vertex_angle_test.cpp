#include "geometry/upcalls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

struct VertexCase {
  double a[3], b[3], c[3];
  double t;
};

double angle_of(VertexCase v) {
  double t = -1.0;
  C3ANG(v.a[0], v.a[1], v.a[2], v.b[0], v.b[1], v.b[2], v.c[0], v.c[1], v.c[2], t);
  return t;
}

TEST(VertexAngle, CountsCounterClockwiseFromTheFirstDirection) {
  const VertexCase cases[] = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, kPi / 2},              // a quarter turn left
      {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 3 * kPi / 2},          // the same points the other way
      {{6, 5, 2}, {5, 5, 2}, {5, 4, 2}, 3 * kPi / 2},          // a plane above xy, vertex off the origin
      {{2, 0, 0}, {0, 0, 0}, {5, 0, 0}, 0.0},                  // same direction
      {{1, 0, 0}, {0, 0, 0}, {-3, 0, 0}, kPi},                 // opposite directions
      {{1, 0, 0}, {0, 0, 0}, {-1, 1, 0}, 3 * kPi / 4},
      {{1, 0, 0}, {0, 0, 0}, {-1, -1, 0}, 5 * kPi / 4},
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 3 * kPi / 2},          // normal (0,-1,0): the y sign decides
      {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, kPi / 2},              // normal (1,0,0): the x sign decides
  };
  for (const VertexCase& v : cases) {
    double t = angle_of(v);
    EXPECT_NEAR(t, v.t, 1e-12) << v.a[0] << "," << v.a[1] << "," << v.a[2] << " / " << v.c[0] << ","
                               << v.c[1] << "," << v.c[2];
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 2 * kPi);
  }
}

}  // namespace
