/*
 * Checks how a line type is scaled, fitted to circles and carried along undrawn segments. The
 * tests set the shared line state directly, call LINBRO, LINBRZ or a measuring function, and read
 * the results back from the same state. Since LINBRO acts on whatever circle and scales are set at
 * the time, each test prepares these before the call.
 */
#include "text/dash_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/shared_constants.h"
#include "text/testing/line_fixture.h"

namespace {


using DashState = LineFixture;

// The negative drawing scale shows that the absolute value is taken: |2 x 3 x -1.5| = 9. Code 0
// returns before a definition is loaded.
TEST_F(DashState, RepeatLengthIsTheProductOfTheThreeScales) {
  XJCML.lt_scale = 2.0;
  XJGSCA.LTSCAL = -1.5;
  int32_t three = 3;
  LINBRO(three);
  EXPECT_DOUBLE_EQ(XJCML1.repeat, 9.0);
  EXPECT_EQ(XJCML.pattern_ltype, 3);
  EXPECT_DOUBLE_EQ(XJCML1.bounds[0], 9.0 * static_cast<double>(0.33f));
  EXPECT_NEAR(XJCML1.bounds[2], 9.0, 1e-6);
  int32_t none = 0;
  LINBRO(none);
  EXPECT_EQ(XJCML.ltype, 0);
  EXPECT_EQ(XJCML.pattern_ltype, 0);
}

// Only element 2 is given a text length, so element 1 keeps position 0. The edited record must be
// stored before LINBRO, which loads the definition afresh.
TEST_F(DashState, ElementPositionsOfAComplexType) {
  int32_t t = add_type("TEXTS", 2.0, {0.5, 0.25, 0.25}, 1);
  GET_LINTYP_DEFINITION(t);
  XJLTYP.current.text_length(2) = 2;
  XJLTYP.current.set_real(ltype_word::kAlongOffset, 2, 0.5f);
  int32_t idx = t;
  PUT_LINTYP_DEFINITION(idx);
  XJCML.lt_scale = 2.0;  // L = 4
  LINBRO(idx);
  EXPECT_EQ(XJLTYP.current.position(1), 0.0f);
  // Middle of element 2 (2..3) plus 0.5 / 2 x 4.
  EXPECT_FLOAT_EQ(XJLTYP.current.position(2), 3.5f);
}

// One ratio of circumference to repeat length, with the expected outcome: 1 for a fitted pattern,
// 2 for a solid line.
struct FitCase {
  double length_over_L;
  int32_t result, fitted;
};

// The radius makes the circumference 100. A ratio of 3.33 rounds to 3 repeats and 2.5 rounds away
// from zero to 3, while 0.83 and exactly 1 do not exceed one repeat and so turn solid, though the
// count is still 1.
TEST_F(DashState, WholeRepeatsAroundACircle) {
  const double r = 100.0 / (2.0 * kPi);
  int32_t n = circle(0.0, 0.0, r);
  double len = 0.0;
  CALC_ARC_LENGTH(n, len);
  ASSERT_NEAR(len, 100.0, 1e-9);
  for (const FitCase& c : {FitCase{100.0 / 30.0, 1, 3}, FitCase{100.0 / 120.0, 2, 1}, FitCase{1.0, 2, 1},
                           FitCase{2.5, 1, 3}}) {
    const int32_t t = add_type(("FIT" + std::to_string(c.length_over_L)).c_str(), len / c.length_over_L,
                               {0.5, 0.5});
    XJCML1.circle = n;
    int32_t code = t;
    LINBRO(code);
    EXPECT_EQ(XJCML1.fitted, c.fitted) << c.length_over_L;
    if (c.result == 1) {
      EXPECT_EQ(XJCML.ltype, t);
      EXPECT_NEAR(XJCML1.repeat, len / c.fitted, 1e-9);
      // For the first case the repeat grows from 30 to 33.33, a factor of 1.11.
      EXPECT_NEAR(XJCML1.fit_factor, (len / c.fitted) / (len / c.length_over_L), 1e-12);
      EXPECT_EQ(XJCML.pattern_ltype, 0);  // set up again for every line of the circle
    } else {
      EXPECT_EQ(XJCML.ltype, 0) << c.length_over_L;  // drawn solid
    }
  }
  const int32_t t = add_type("L30", 30.0, {0.5, 0.5});
  XJCML1.circle = n;
  int32_t code = t;
  LINBRO(code);
  EXPECT_NEAR(XJCML1.repeat, 100.0 / 3.0, 1e-9);
}

// The radius ratio may differ from 1 by 0.005: 10 / 10.1 is off by 0.0099, 10 / 10.04 by 0.0040.
// LINBRO then drops the circle, which is why the pattern type is set here and not left at 0 as for
// a fitted circle.
TEST_F(DashState, SpiralArcsAndEllipsesAreNotFitted) {
  // End radii 1 % apart: a spiral; 0.4 % apart: an arc.
  int32_t spiral = circle(0.0, 0.0, 10.0, 0, kPi / 2.0, 10.1);
  int32_t arc = circle(0.0, 0.0, 10.0, 0, kPi / 2.0, 10.04);
  int32_t ellipse = circle(0.0, 0.0, 10.0, 5000);
  EXPECT_EQ(IS_SPIRAL_ARC_OR_ELLIPSE(spiral), 1);
  EXPECT_EQ(IS_SPIRAL_ARC_OR_ELLIPSE(arc), 0);
  EXPECT_EQ(IS_SPIRAL_ARC_OR_ELLIPSE(ellipse), 1);
  XJCML1.circle = spiral;
  int32_t dashed = 3;
  LINBRO(dashed);
  EXPECT_EQ(XJCML1.circle, 0);
  EXPECT_EQ(XJCML1.no_fit, 1);
  EXPECT_EQ(XJCML1.fitted, 0);
  EXPECT_DOUBLE_EQ(XJCML1.repeat, 3.0);
  EXPECT_EQ(XJCML.pattern_ltype, 3);
}

// The ellipse takes the approximate perimeter formula with an axis ratio of 0.5, the quarter arc
// radius times angle. Without a circle the length is -1.
TEST_F(DashState, ArcAndEllipseLengths) {
  int32_t ellipse = circle(0.0, 0.0, 10.0, 5000);
  double len = 0.0;
  CALC_ARC_LENGTH(ellipse, len);
  EXPECT_NEAR(len, kPi * (1.5 * 10.0 * 1.5 - std::sqrt(50.0)), 1e-9);
  int32_t quarter = circle(0.0, 0.0, 10.0, 0, kPi / 2.0);
  CALC_ARC_LENGTH(quarter, len);
  EXPECT_NEAR(len, 5.0 * kPi, 1e-9);
  EXPECT_NEAR(XJCML1.sweep, kPi / 2.0, 1e-12);
  EXPECT_NEAR(XJCML1.arc_end_y, 10.0, 1e-9);
  int32_t none = 0;
  CALC_ARC_LENGTH(none, len);
  EXPECT_EQ(len, -1.0);
}

// The four axis directions return fixed angles, so (0, -1) gives 1.5 pi, whereas (0.1, -0.995)
// just beside it comes out negative. The last two cases take the arcsine branch, once with a
// negative cosine.
TEST_F(DashState, AngleFromCosineAndSine) {
  struct Case {
    double c, s, angle;
  } cases[] = {{1.0, 0.0, 0.0},
               {-1.0, 0.0, kPi},
               {0.0, 1.0, kPi / 2.0},
               {0.0, -1.0, 1.5 * kPi},
               {0.1, -0.995, -std::acos(0.1)},
               {std::cos(2.5), std::sin(2.5), 2.5},
               {std::cos(-0.3), std::sin(-0.3), -0.3}};
  for (Case& c : cases) EXPECT_NEAR(ANGLE_FROM_TRIG(c.c, c.s), c.angle, 1e-12) << c.c << " " << c.s;
}

// Each call measures from the point where the previous one ended: 25 leaves 5, 5 more fills the
// repeat to 10, 2 more wraps to 2, and a repeated point changes nothing.
TEST_F(DashState, UndrawnSegmentsCarryThePhase) {
  XJCML1.repeat = 10.0;
  XJCML1.position = 0.0;
  XJCML1.start_x = XJCML1.start_y = 0.0;
  struct Case {
    double x, position;
  } cases[] = {{25.0, 5.0}, {30.0, 10.0}, {32.0, 2.0}, {32.0, 2.0}};
  for (Case& c : cases) {
    double y = 0.0, z = 0.0;
    LINBRZ(c.x, y, z);
    EXPECT_NEAR(XJCML1.position, c.position, 1e-9) << c.x;
    EXPECT_EQ(XJCML1.start_x, c.x);
  }
  // An exact multiple leaves a whole repeat.
  XJCML1.position = 0.0;
  XJCML1.start_x = 0.0;
  double x = 30.0, y = 0.0, z = 0.0;
  LINBRZ(x, y, z);
  EXPECT_DOUBLE_EQ(XJCML1.position, 10.0);
  // Far and tiny: one step, not a crawl.
  XJCML1.repeat = 1e-3;
  XJCML1.position = 0.0;
  XJCML1.start_x = 0.0;
  x = 1.0e9 + 0.0005;
  LINBRZ(x, y, z);
  EXPECT_GT(XJCML1.position, 0.0);
  EXPECT_LE(XJCML1.position, 1e-3);
  // So far that a repeat is below the distance's precision: the step leaves
  // thousands of units, which must still come off at once.
  XJCML1.repeat = 3.8358611506121072e-12;
  XJCML1.position = 0.0;
  XJCML1.start_x = 0.0;
  x = 7.9899087616629869e+29;
  LINBRZ(x, y, z);
  EXPECT_GT(XJCML1.position, 0.0);
  EXPECT_LE(XJCML1.position, 3.8358611506121072e-12);
  // Without a repeat length the phase stays where it was.
  XJCML1.repeat = 0.0;
  XJCML1.position = 0.25;
  x = 5.0;
  LINBRZ(x, y, z);
  EXPECT_EQ(XJCML1.position, 0.25);
  // The start point moves on even though the phase does not.
  EXPECT_EQ(XJCML1.start_x, 5.0);
}

}  // namespace

namespace {

// The ratio is about 6.3e12, above the limit of a million repeats and too large for the 32-bit
// count, so the limit has to be tested before the conversion. The type stays set with its own
// repeat length.
TEST_F(DashState, FarTooManyRepeatsAroundACircleAreNotFitted) {
  int32_t n = circle(0.0, 0.0, 1.0e9);
  int32_t t = add_type("TINY", 0.001, {0.5, 0.5});
  XJCML1.circle = n;
  LINBRO(t);
  EXPECT_EQ(XJCML1.fitted, 0);
  EXPECT_EQ(XJCML.ltype, t);
  EXPECT_DOUBLE_EQ(XJCML1.repeat, 0.001);
}

}  // namespace
