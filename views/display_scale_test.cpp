/*
 * Checks how a zoom step or a new display scale carries through to the tolerances, the pixel
 * widths of lines, the view origin and the line-type scale. The tests write the shared engine
 * blocks directly, call the scale routines and read the blocks back, so the order of calls inside
 * a test matters. Answers to the scale prompt and the plot settings come from
 * views_documents_fake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/line_widths.h"
#include "text/line_weights.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "views/testing/view_fixture.h"

namespace {

using DisplayScale = ViewTest;

TEST_F(DisplayScale, TheTolerancesFollowAZoomIn) {
  double t1 = 0.25, ratio = 1.0;
  XJTOLE.T1 = t1;
  SET_TOLER(ratio);
  // With -1 XJSSC takes the scale from its second argument; the command of 1 used further down
  // asks for a value instead.
  int32_t after_zoom = -1;
  double s = XJGSCA.SX * kZoomFactor;
  XJSSC(after_zoom, s);
  EXPECT_NEAR(XJTOLE.T1, t1 / kZoomFactor, 1e-15);
  EXPECT_EQ(XJTOLE.T2, 2 * XJTOLE.T1);
  // The factor is the float 0.01 widened to double, about 0.0099999998, so an exact comparison
  // with a plain 0.01 would fail.
  EXPECT_EQ(XJTOLE.T3, XJTOLE.T1 * static_cast<double>(0.01f));
  EXPECT_EQ(drawing_tolerance(), XJTOLE.T1);
  EXPECT_NEAR(zoom_display_scale(), 1.0 / kZoomFactor, 1e-15);
  EXPECT_EQ(XJDSCL.B, 1.0) << "a zoom leaves the base scale";
}

TEST_F(DisplayScale, OneUnitPerMillimetreOnANinetySixDpiScreen) {
  XJSSC3();
  // At 96 dots per inch a pixel is 25.4 / 96 = 0.2645833 mm, and the inverse is 3.7795276 pixels
  // per millimetre.
  EXPECT_NEAR(XJMCDP.PIXMM, 0.2645833, 1e-7);
  EXPECT_NEAR(XJGSCA.SX, 3.7795276, 1e-7);
  EXPECT_EQ(XJCONT.coord_limit, static_cast<double>(9.9e13f));
  for (double tiny : {0.0, -3.0, 9e-7}) {
    int32_t after_zoom = -1;
    double s = tiny;
    XJSSC(after_zoom, s);
    EXPECT_EQ(s, 1.0) << tiny << " written back";
    double read = tiny;
    XJSSC2(read);
    EXPECT_EQ(read, 1.0) << tiny;
    EXPECT_EQ(XJDSCL.B, 1.0);
  }
}

TEST_F(DisplayScale, LineWidthsAtTheBaseScaleAndZoomedOutOrIn) {
  XJSSC3();
  auto nominal = [](int32_t i) { return std::lround(XJLWID.line_weights[i - 1] / XJMCDP.PIXMM); };
  for (int32_t i = 1; i <= 24; ++i) {
    // From index 11 up the floor is two pixels at the base scale, but one pixel once zoomed out.
    const int32_t least = i >= 11 ? 2 : 1;
    EXPECT_EQ(line_width_of_index(i - 1), std::max<int32_t>(nominal(i), least)) << i;
  }
  double twice = 2.0;  // zoomed out: every width halved, at least one pixel
  SETSCU(twice);
  for (int32_t i = 1; i <= 24; ++i)
    EXPECT_EQ(line_width_of_index(i - 1),
              std::max<int32_t>(std::lround(XJLWID.line_weights[i - 1] / (XJMCDP.PIXMM * 2)), 1))
        << i;
  double half = 0.5;  // zoomed in: nominal again
  SETSCU(half);
  for (int32_t i = 1; i <= 24; ++i)
    EXPECT_EQ(line_width_of_index(i - 1), std::max<int32_t>(nominal(i), i >= 11 ? 2 : 1)) << i;
  double base = 1.0;
  SETSCU(base);
}

TEST_F(DisplayScale, PlotFilesWithThickLinesScaleTheWidthsByTheFactor) {
  XJSSC3();
  views_documents_fake.plot_file = 1;
  views_documents_fake.thick_factor = 2.0;
  XJMODX.thick_lines = 1;
  double base = 1.0, in = 0.5;
  SETSCU(base);
  // 2 * 2 / 0.2645833 = 15.1 rounds to 15 pixels; at scale 0.5 the 30.2 rounds to 30.
  EXPECT_EQ(line_width_of_index(22), std::lround(2 * 2.0f / XJMCDP.PIXMM)) << "twice the nominal 2 mm";
  SETSCU(in);
  EXPECT_EQ(line_width_of_index(22), std::lround(4 * 2.0f / XJMCDP.PIXMM)) << "and wider zoomed in";
  XJMODX.thick_lines = 0;
  views_documents_fake.plot_file = 0;
  SETSCU(base);
}

TEST_F(DisplayScale, SetDisplayScaleGoesBackToTheFirstViewAndMakesTheNewBase) {
  XJSSC3();
  XJGSCA.X0 = 7.0;
  int32_t zero = 0;
  GLEVEL(zero);
  // The first level keeps 7, so the 28 expected at the end shows the stored level was used; this 9
  // would give 36.
  XJGSCA.X0 = 9.0;
  int32_t command = 1;
  double unused = 0.0;
  XJSSC(command, unused);  // cancelled: nothing changes
  EXPECT_EQ(XJDSCL.B, 1.0);
  EXPECT_EQ(IQGLVL(), 2);
  EXPECT_EQ(views_documents_fake.value_prompt, 1126);
  EXPECT_EQ(views_documents_fake.value_upper, 1e6);

  views_documents_fake.value_cancel = 0;
  views_documents_fake.value_typed = 4.0;
  XJSSC(command, unused);
  EXPECT_EQ(IQGLVL(), 1) << "back to the first level";
  EXPECT_EQ(XJDSCL.SC, 4.0);
  EXPECT_EQ(XJDSCL.B, 4.0);
  EXPECT_EQ(XJDSCL.K, 4.0);
  EXPECT_NEAR(XJGSCA.SX, 1.0 / (XJMCDP.PIXMM * 4.0), 1e-12);
  EXPECT_NEAR(XJGSCA.X0, 7.0 * 4.0, 1e-12) << "the origin rescaled with the scale";
  EXPECT_NEAR(XJTOLE.T1, 4.0, 1e-12);
}

}  // namespace

namespace {

// A cleared drawing draws its dashes at its own line-type scale of 1, not at
// the scale of the drawing before.
TEST_F(DisplayScale, TheClearGivesTheDashesTheScaleOfOne) {
  double scale = 2.5;
  SET_SCALE_LT(scale);
  reset_display_scales();
  EXPECT_DOUBLE_EQ(XJGSCA.LTSCAL, 1.0);
}

}  // namespace
