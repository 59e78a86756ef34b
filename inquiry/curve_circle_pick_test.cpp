// Picking curves and circles: the tolerances, arcs and their sweeps,
// ellipses, the order of the offer, and the interactive picks.
#include <gtest/gtest.h>

#include <cmath>

#include "inquiry/testing/pick_fixture.h"

namespace {

class CurveCirclePick : public PickTest {
 protected:
  static int32_t count_curves(double x, double y) {
    int32_t curve = -1, mode = 997, cancel = 0;
    double z = 0;
    CURSL0(curve, x, y, z, mode, cancel);
    return curve;
  }
  static int32_t count_circles(double x, double y, int32_t left_out = 0) {
    int32_t circle = left_out, mode = -9, cancel = 0;
    double z = 0;
    CIRSL1(circle, mode, x, y, z, cancel);
    return -circle;
  }
  // A circle or arc about (cx, cy) through the points at the angles
  // (degrees) and radii given; ratio_word 10000 for a circle.
  static int32_t arc_at(double cx, double cy, double r0, double a0, double r1, double a1, int32_t ratio_word = 10000,
                        double axis = 0.0) {
    auto at = [&](double r, double a) {
      const double t = a * std::acos(-1.0) / 180.0;
      return test_point(cx + r * std::cos(t), cy + r * std::sin(t));
    };
    const int32_t c = test_point(cx, cy), s = at(r0, a0), e = at(r1, a1);
    const int32_t fourth = axis > 0.0 ? test_point(cx + axis, cy) : -1;
    const int32_t n = test_circle(c, s, e, fourth);
    int32_t m = n;
    GSTCIR(m);
    XJCIRC.rec.word(circle_word::kRatio) = ratio_word;
    PSTCIR(m);
    return n;
  }
  // The point at the angle (degrees) and radius about (cx, cy).
  static void polar(double cx, double cy, double r, double a, double& x, double& y) {
    const double t = a * std::acos(-1.0) / 180.0;
    x = cx + r * std::cos(t);
    y = cy + r * std::sin(t);
  }
};

TEST_F(CurveCirclePick, ACurveIsTestedSegmentBySegmentWhenItsExtentsComeWithinThreeT) {
  struct Case {
    double x, y;
    int32_t near;
  };
  // The last segment ends at (50, 20): 1.5 T on along its extension the
  // extents box is missed by T but hit by 3 T, and the segment's box widened
  // by 2 T holds the cursor at distance 0.
  for (const Case c : {Case{51.5, 20, 1}, Case{30, 21.9, 1}, Case{30, 22.1, 0}, Case{52.5, 20, 0},
                       Case{20, 17, 1}, Case{20, 17.5, 0}}) {
    start_empty_database();
    curve_through({10, 10, 30, 20, 50, 20});
    EXPECT_EQ(count_curves(c.x, c.y), c.near) << c.x << " " << c.y;
  }
}

TEST_F(CurveCirclePick, APickLeavesTheCurvesExtentsAsTheyWere) {
  const int32_t n = curve_through({10, 10, 30, 20, 50, 20});
  EXPECT_EQ(count_curves(30, 20), 1);
  int32_t m = n;
  GSTCUR(m);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), 50.0);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 6), 10.0);
}

TEST_F(CurveCirclePick, TheInteractiveCurvePickAsksAgainUntilACurveIsUnderTheCursor) {
  const int32_t first = curve_through({10, 20, 50, 20});
  const int32_t second = curve_through({30, 5, 30, 45});
  click_at(kAccept, 5, 40);   // nothing there
  click_at(kAccept, 30, 20);  // both: offered in curve order
  click(kReject);
  click(kAccept);
  int32_t curve = -1, key = -1;
  CURSEL(curve, key);
  EXPECT_EQ(curve, second);
  EXPECT_NE(curve, first);
  EXPECT_EQ(key, kAccept);
  EXPECT_EQ(shown("Select Curve"), 2);
  EXPECT_EQ(shown("No Curve Found"), 1);
  EXPECT_EQ(shown("Number of"), 0) << "curves are offered without a count";
  // A right click at the prompt ends it.
  click_at(kEnd, 30, 20);
  CURSEL(curve, key);
  EXPECT_EQ(curve, 0);
  EXPECT_EQ(key, kEnd);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(CurveCirclePick, AnArcIsACandidateOnlyWithinItsSweepAlongItsInterpolatedRadius) {
  struct Case {
    const char* what;
    double end_radius;   // start radius 10 at 0 degrees, end at 90 degrees
    double r, angle;     // the cursor
    int32_t near;
  };
  const Case cases[] = {
      {"on the circle outside the sweep", 10, 10, 180, 0},
      {"exactly at the start angle", 10, 10, 0, 1},
      {"within the sweep", 10, 10, 45, 1},
      {"just past the end", 10, 10, 95, 0},
      {"growing radius, near its end, outside", 12, 13.5, 80, 1},
      {"growing radius, near its start, inside", 12, 8.5, 10, 1},
      {"growing radius, near its start, outside", 12, 13.5, 10, 0},
  };
  for (const Case& c : cases) {
    start_empty_database();
    arc_at(30, 20, 10, 0, c.end_radius, 90);
    double x = 0, y = 0;
    polar(30, 20, c.r, c.angle, x, y);
    EXPECT_EQ(count_circles(x, y), c.near) << c.what;
  }
}

TEST_F(CurveCirclePick, AnEllipticalArcAcrossItsMajorAxisTakesBothSidesOfIt) {
  // Semi-axes 16 and 8 about (30, 24); the arc runs from 300 to 60 degrees
  // (eccentric angles).
  auto at = [](double e, double& x, double& y) {
    const double t = e * std::acos(-1.0) / 180.0;
    x = 30 + 16 * std::cos(t);
    y = 24 + 8 * std::sin(t);
  };
  double sx = 0, sy = 0, ex = 0, ey = 0;
  at(300, sx, sy);
  at(60, ex, ey);
  const int32_t n = test_circle(test_point(30, 24), test_point(sx, sy), test_point(ex, ey), test_point(46, 24));
  int32_t m = n;
  GSTCIR(m);
  XJCIRC.rec.word(circle_word::kRatio) = 5000;
  PSTCIR(m);
  struct Case {
    double e;
    int32_t near;
  };
  for (const Case c : {Case{330, 1}, Case{30, 1}, Case{0, 1}, Case{180, 0}, Case{90, 0}}) {
    double x = 0, y = 0;
    at(c.e, x, y);
    EXPECT_EQ(count_circles(x, y), c.near) << c.e;
  }
  // The point returned lies at the start point's distance from the centre,
  // on the line from the centre through the cursor.
  double x = 0, y = 0, z = 0;
  at(30, x, y);
  const double direction = std::atan2(y - 24, x - 30);
  int32_t circle = 0, mode = 998, cancel = 0;
  CIRSL1(circle, mode, x, y, z, cancel);
  EXPECT_EQ(circle, n);
  EXPECT_NEAR(std::hypot(x - 30, y - 24), std::hypot(sx - 30, sy - 24), 1e-9);
  EXPECT_NEAR(std::atan2(y - 24, x - 30), direction, 1e-9);
}

TEST_F(CurveCirclePick, OfTwoConcentricCirclesTheNearerIsOfferedFirst) {
  const int32_t outer = circle_at(30, 30, 11.5);
  const int32_t inner = circle_at(30, 30, 10);
  EXPECT_EQ(count_circles(30, 19.5), 2);
  EXPECT_EQ(count_circles(30, 19.5, inner), 1) << "the circle left out";
  EXPECT_EQ(count_circles(30, 30 - 11.5, outer), 1);
  click(kAccept);
  int32_t circle = 0, mode = 998, cancel = 0;
  double x = 30, y = 19.5, z = 0;
  CIRSL1(circle, mode, x, y, z, cancel);
  EXPECT_EQ(circle, inner);
  EXPECT_EQ(mode, kAccept) << "the answer of the last flash";
  EXPECT_NEAR(y, 20.0, 1e-9) << "moved onto the circle picked";
  EXPECT_EQ(shown("Number of Circles found:-        2"), 1) << log_;
  EXPECT_EQ(overruns_, 0);
}

TEST_F(CurveCirclePick, TheInteractiveCirclePickAsksAgainUntilACircleIsFound) {
  const int32_t circle = circle_at(30, 30, 10);
  click_at(kAccept, 5, 40);
  click_at(kAccept, 30, 21);
  int32_t picked = 0, key = 998;
  double x = 0, y = 0, z = 0;
  CIRSEL(picked, key, x, y, z);
  EXPECT_EQ(picked, circle);
  EXPECT_EQ(key, kAccept);
  EXPECT_NEAR(y, 20.0, 1e-9);
  EXPECT_EQ(shown("Locate Circle/Arc"), 2);
  EXPECT_EQ(shown("Circle not found"), 1);
  click_at(kEnd, 30, 21);
  picked = 0;
  key = 998;
  CIRSEL(picked, key, x, y, z);
  EXPECT_EQ(picked, 0);
  EXPECT_EQ(key, kEnd);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
