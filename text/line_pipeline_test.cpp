#include "text/line_pipeline.h"

#include <gtest/gtest.h>

#include "database/fakes/layer_services_fakes.h"
#include "text/testing/pipeline_fixture.h"

namespace {

using LinePipeline = PipelineTest;

// DASH_XJ at U = 10: a repeat of 30 pixels, dash 9.9, gap 10.2, dash 9.9.
void dash_30() {
  XJCML.lt_scale = 10.0;
  XJCML.ltype = 3;
}

TEST_F(LinePipeline, DashedLineInTheViewImage) {
  dash_30();
  line(2.0, 10.0, 62.0, 10.0);
  // Two whole repeats of 30: dashes 2-11.9, 22.1-41.9 and 52.1-62.
  for (int32_t x : {5, 27, 36, 57}) EXPECT_TRUE(red(x, 10)) << x;
  for (int32_t x : {16, 47}) EXPECT_FALSE(red(x, 10)) << x;
  EXPECT_EQ(XJCML.ltype, 3);
  EXPECT_EQ(XJCML.projected, 0);
}

TEST_F(LinePipeline, InvisiblePensAndThicknessesDrawNothing) {
  XJCML.pen = -1;
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 0);
  XJCML.pen = 1;
  XJCML.thick = 32;
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 0);
  XJCML.thick = 0;
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 61);
}

TEST_F(LinePipeline, WithTheLineTypesSwitchOffLinesAreSolidAndTheTypeComesBack) {
  fake_device_world().linetypes_on = 0;
  dash_30();
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 61);
  EXPECT_EQ(XJCML.ltype, 3);
}

TEST_F(LinePipeline, ComplexTypesAreSolidInThreeDViews) {
  int32_t t = add_type("TEXTED", 3.0, {0.5, 0.5}, 1);
  GET_LINTYP_DEFINITION(t);
  XJLTYP.current.text_length(1) = 1;
  XJLTYP.current_text.assign("A");
  XJLTYP.current.text_start(1) = 1;
  PUT_LINTYP_DEFINITION(t);
  XJCML.lt_scale = 10.0;
  XJCML.ltype = t;
  XJM11.view_mode = 1;  // a 3-D view with the identity matrix
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 61);
  EXPECT_TRUE(stroke_text_calls().empty());
  EXPECT_EQ(XJCML.ltype, t);
  // In the plan view the same line is dashed, with its texts.
  XJM11.view_mode = 0;
  line(2.0, 20.0, 62.0, 20.0);
  EXPECT_LT(red_in_row(20), 61);
  EXPECT_FALSE(stroke_text_calls().empty());
}

TEST_F(LinePipeline, PatternsFinerThanAPixelAreSolidOnScreenNotOnPaper) {
  fake_text_services().current_scale_unit = fake_text_services().scale_unit = 10.0;
  XJCML.ltype = 3;
  XJCML.lt_scale = 8.0 / 3.0;  // L = 8: 0.8 of the scale unit
  auto one_line = [] {
    double x1 = 0.0, y1 = 0.0, x2 = 100.0, y2 = 0.0;
    DRAWL1(x1, y1, x2, y2);
  };
  EXPECT_EQ(draws(one_line).size(), 1u);
  g_print_running = 1;
  EXPECT_GT(draws(one_line).size(), 10u);
  double finer = 0.5 / 3.0;  // 0.05 of the unit: solid on paper too
  LINUNI(finer);
  EXPECT_EQ(draws(one_line).size(), 1u);
}

TEST_F(LinePipeline, ALineOutsideTheWindowLeavesTheDashPhase) {
  dash_30();
  XJCML1.position = 7.5;
  XJCML1.start_x = 3.0;
  line(1000.0, 10.0, 1100.0, 10.0);
  EXPECT_EQ(XJCML1.position, 7.5);
  EXPECT_EQ(XJCML1.start_x, 3.0);
  EXPECT_EQ(red_in_row(10), 0);
}

TEST_F(LinePipeline, PlanViewLinesWithZeroZTakeTheTwoDPath) {
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(XJCML.projected, 0);
  line(2.0, 20.0, 62.0, 20.0, 0.0, 5.0);
  EXPECT_EQ(XJCML.projected, 1);
  EXPECT_EQ(red_in_row(20), 61);
}

TEST_F(LinePipeline, WhileExportingLinesGoToTheWriterFromTheirOwnStart) {
  fake_device_world().dxf_writer = 1;
  dash_30();
  line(2.0, 10.0, 62.0, 10.0);
  double x = 5.0, y = 6.0, z = 0.0, x2 = 9.0, y2 = 6.0;
  LINST3(x, y, z);
  DRAWL3(x2, y2, z);
  fake_device_world().dxf_writer = 0;
  ASSERT_EQ(fake_device_world().dxf_lines.size(), 2u);
  EXPECT_EQ(fake_device_world().dxf_lines[0][0], 2.0);
  EXPECT_EQ(fake_device_world().dxf_lines[0][3], 62.0);
  EXPECT_EQ(fake_device_world().dxf_lines[1][0], 5.0);  // not 62: its own start
  EXPECT_EQ(fake_device_world().dxf_lines[1][3], 9.0);
  EXPECT_EQ(red_in_row(10), 0);
}

TEST_F(LinePipeline, CaptureOnlyRecordsTheEndsAndDrawsNothing) {
  drag_capture() = DragCapture{};
  drag_capture().count = 0;
  drag_capture().on = 1;
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 0);
  const std::vector<float> expected = {1, 2, 10, 0, 2, 62, 10, 0};
  EXPECT_EQ(drag_capture().values, expected);
  drag_capture() = DragCapture{};
}

TEST_F(LinePipeline, TextBoxesExtendBackwardsForRightJustifiedTexts) {
  double x0 = 30.0, y0 = 10.0, w = 10.0, h = 4.0, s = 0.0, c = 1.0, k = 0.0;
  int32_t just = 2;
  DRWBO3(x0, y0, w, h, s, c, k, just);
  const double xs[4] = {30.0, 20.0, 20.0, 30.0}, ys[4] = {10.0, 10.0, 14.0, 14.0};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(XJSYBX.x[i], xs[i]) << i;
    EXPECT_DOUBLE_EQ(XJSYBX.y[i], ys[i]) << i;
  }
  EXPECT_TRUE(red(25, 10));
  EXPECT_TRUE(red(25, 14));
  EXPECT_FALSE(red(35, 10));
  // Left justified it extends forwards; while picking measures, nothing is drawn.
  just = 0;
  XJDMOD.pick_measure = 1;
  y0 = 30.0;
  DRWBO3(x0, y0, w, h, s, c, k, just);
  XJDMOD.pick_measure = 0;
  EXPECT_DOUBLE_EQ(XJSYBX.x[1], 40.0);
  EXPECT_EQ(red_in_row(30), 0);
}

TEST_F(LinePipeline, RectangleOutlinesAreSolidWhateverTheLineType) {
  dash_30();
  double x0 = 10.0, y0 = 10.0, w = 40.0, h = 20.0, s = 0.0, c = 1.0, k = 0.0;
  DRWBOX(x0, y0, w, h, s, c, k);
  EXPECT_EQ(red_in_row(10), 41);
  EXPECT_EQ(red_in_row(30), 41);
}

TEST_F(LinePipeline, ScratchPolygonsAreNotFilledInTheShadedView) {
  const int32_t xs[4] = {10, 30, 30, 10}, ys[4] = {10, 10, 30, 30};
  for (int32_t i = 0; i < 4; ++i) {
    XJTMP_PL.x[i] = xs[i];
    XJTMP_PL.y[i] = ys[i];
  }
  int32_t n = 4, fill = 1, outline = 0, unused = 0;
  layer_services_fake.render_mode = 1;
  POLYFL_FOR(n, fill, outline, unused);
  EXPECT_EQ(at(20, 20), white());
  layer_services_fake.render_mode = 0;
  POLYFL_FOR(n, fill, outline, unused);
  EXPECT_NE(at(20, 20), white());
}

}  // namespace

namespace {

TEST_F(LinePipeline, TheWalkReadsItsOwnTypeAfterTheBufferHeldAnother) {
  dash_30();
  line(2.0, 10.0, 62.0, 10.0);
  int32_t other = 9;  // one solid element
  GET_LINTYP_DEFINITION(other);
  line(2.0, 20.0, 62.0, 20.0);
  for (int32_t y : {10, 20}) {
    EXPECT_TRUE(red(5, y)) << y;
    EXPECT_FALSE(red(16, y)) << y;
  }
}

}  // namespace

namespace {

TEST_F(LinePipeline, ConstructionLinesAreLeftOutOnlyWhileTheirSuppressionIsOn) {
  XJCML.thick = 24;
  XJCML.line_ref = 1;
  line(2.0, 10.0, 62.0, 10.0);
  EXPECT_EQ(red_in_row(10), 0);
  XJCML.line_ref = 0;
  line(2.0, 20.0, 62.0, 20.0);
  EXPECT_GT(red_in_row(20), 0);
}

}  // namespace
