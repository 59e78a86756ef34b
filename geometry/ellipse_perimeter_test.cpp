#include "geometry/ellipse_perimeter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The length of the outline flattened into a million chords.
double flattened(double a, double b) {
  constexpr int kChords = 1000000;
  const double pi = std::acos(-1.0);
  double length = 0, px = a, py = 0;
  for (int i = 1; i <= kChords; ++i) {
    const double t = 2 * pi * i / kChords, x = a * std::cos(t), y = b * std::sin(t);
    length += std::hypot(x - px, y - py);
    px = x, py = y;
  }
  return length;
}

// Circles, everyday ellipses, thin ones and a flat one (twice its diameter)
// against a fine flattening, to 1e-9 of their length; the axes in either
// order and with either sign.
TEST(EllipsePerimeter, IsTheLengthOfTheOutline) {
  struct Case {
    double a, b;
  } cases[] = {{10, 10}, {10, 5}, {5, 10}, {-3, 1}, {1, 0.3}, {100, 1}, {1, 1e-3}, {2.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
    const double expected = flattened(c.a, c.b);
    EXPECT_NEAR(ellipse_perimeter(c.a, c.b), expected, 1e-9 * expected);
  }
  EXPECT_NEAR(ellipse_perimeter(10, 5), 48.44224110273838, 1e-10);
  EXPECT_EQ(ellipse_perimeter(0, 0), 0);
  EXPECT_EQ(ellipse_perimeter(NAN, 1), 0);
}

}  // namespace
