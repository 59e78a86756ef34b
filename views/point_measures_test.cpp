/*
 * Checks the sweep of an arc and the distance between two points on entities built in an empty
 * database. The sweeps cover a flat circle, one turned out of the drawing plane, and the cases
 * answered with 0 before any coordinates are read.
 */
#include "views/point_measures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "database/entity_records.h"
#include "database/record_stores.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"

namespace {

constexpr double kPointPi = 3.141592653589793;

class PointMeasures : public ::testing::Test {
 protected:
  void SetUp() override { start_empty_database(); }
  void TearDown() override { end_empty_database(); }
  static double sweep(int32_t circle, int32_t start, int32_t centre, int32_t end) {
    // No sweep is negative, so -1 would reveal an angle left unset.
    double angle = -1;
    PT3ANC(circle, start, centre, end, angle);
    return angle;
  }
  // A circle about the origin whose plane is turned a quarter about x (the
  // plane y = 0), starting at (1, 0, 0).
  static int32_t upright_circle(int32_t centre, int32_t start) {
    int32_t n = build::circle(centre, start);
    // The turn is written into the circle's record in XJCIRC between fetching and storing it;
    // without the store the circle would stay flat.
    GSTCIR(n);
    XJCIRC.rec.set_dbl(circle_word::kFrame + 2, 90.0);  // the turn about x
    PSTCIR(n);
    return n;
  }
};

TEST_F(PointMeasures, FlatArcSweepsCounterClockwiseFromStartToEnd) {
  const int32_t c = build::point(5, 5), s = build::point(7, 5);
  const int32_t circle = build::circle(c, s);
  struct Case {
    double x, y, angle;
  };
  // The start (7, 5) lies in direction 0 from the centre (5, 5). The end (5, 3) must give three
  // quarters of a turn, not minus one quarter, which holds the result to 0..2pi.
  const Case cases[] = {{5, 7, kPointPi / 2},
                       {3, 5, kPointPi},
                       {5, 3, 3 * kPointPi / 2},
                       {5 + std::sqrt(2.0), 5 + std::sqrt(2.0), kPointPi / 4}};
  for (const Case& k : cases) {
    const int32_t e = build::point(k.x, k.y);
    EXPECT_NEAR(sweep(circle, s, c, e), k.angle, 1e-9) << k.x << "," << k.y;
  }
}

TEST_F(PointMeasures, SameStartAndEndOrNoEndGiveZero) {
  const int32_t c = build::point(0, 0), s = build::point(2, 0);
  const int32_t circle = build::circle(c, s);
  EXPECT_EQ(sweep(circle, s, c, s), 0.0) << "a full circle";
  // End 0 is no point number, so PT3ANC has to answer before it fetches coordinates.
  EXPECT_EQ(sweep(circle, s, c, 0), 0.0);
}

TEST_F(PointMeasures, ArcInATurnedPlaneIsMeasuredInItsOwnPlane) {
  const int32_t c = build::point(0, 0, 0), s = build::point(1, 0, 0);
  const int32_t circle = upright_circle(c, s);
  const int32_t up = build::point(0, 0, 1), down = build::point(0, 0, -1), back = build::point(-1, 0, 0);
  const double to_up = sweep(circle, s, c, up), to_down = sweep(circle, s, c, down);
  // Seen from above both ends lie on the centre; in the circle's plane they
  // are a quarter turn either way.
  EXPECT_NEAR(std::fmin(to_up, to_down), kPointPi / 2, 1e-9);
  // The two ends are opposite, so one sweep is a quarter turn and the other three quarters,
  // whichever way the plane faces.
  EXPECT_NEAR(to_up + to_down, 2 * kPointPi, 1e-9);
  EXPECT_NEAR(sweep(circle, s, c, back), kPointPi, 1e-9);
}

TEST_F(PointMeasures, DistanceBetweenPointsIsThreeDimensional) {
  int32_t a = build::point(1, 2, 3), b = build::point(3, 5, 9);
  double d = -1;
  PTPTDS(a, b, d);
  // The differences are 2, 3 and 6, so the distance is the root of 4 + 9 + 36 = 49; leaving out z
  // would give the root of 13.
  EXPECT_DOUBLE_EQ(d, 7.0);
}

}  // namespace
