#include "text/line_pipeline.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "database/fakes/layer_services_fakes.h"
#include "graphics/cursors.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "graphics/direct_draws.h"
#include "text/character_strokes.h"
#include "text/text_widths.h"
#include "text/testing/font_fixture.h"
#include "text/testing/pipeline_fixture.h"

namespace {

class LinePipeline : public PipelineTest {};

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

TEST_F(LinePipeline, DashesStayWithTheDrawingWhenTheViewIsPanned) {
  struct Case {
    const char* what;
    int32_t runs_on;  // the dash continuation of a polyline
    std::vector<std::array<double, 2>> points;
  } cases[] = {
      {"a line through the view", 0, {{-4045.0, 10.0}, {4100.0, 10.0}}},
      {"a line ending in the view", 0, {{-4045.0, 10.0}, {40.0, 10.0}}},
      // Segments that leave the view in some of the pans and not in others.
      {"a polyline", 1, {{-30.0, 10.0}, {-4.0, 10.0}, {-4.0, 10.5}, {100.0, 10.0}}},
      {"a polyline run on", 1, {{-8080.0, 10.0}, {-40.0, 10.0}, {-20.0, 10.0}, {-16.0, 10.0}, {4100.0, 10.0}}},
  };
  // The dashes of row 10 by their drawing x, from views panned by each amount.
  const auto dashes = [](const Case& c, double pan) {
    int32_t view = 1;
    clear_viewport(view);
    XJGSCA.X0 = pan;
    CLIDEF();
    dash_30();
    int32_t mode = c.runs_on;
    LINCON(mode);
    if (c.points.size() == 2) {
      line(c.points[0][0], c.points[0][1], c.points[1][0], c.points[1][1]);
    } else {
      double x = c.points[0][0], y = c.points[0][1], z = 0.0;
      LINST3(x, y, z);
      for (size_t i = 1; i < c.points.size(); ++i) {
        x = c.points[i][0];
        y = c.points[i][1];
        DRAWL3(x, y, z);
      }
    }
    mode = 0;
    LINCON(mode);
    std::vector<int32_t> xs;
    for (int32_t col = 0; col < 64; ++col)
      if (red(col, 10)) xs.push_back(col + static_cast<int32_t>(pan));
    return xs;
  };
  // Drawing x 16..48 is inside every view.
  const auto within = [](std::vector<int32_t> xs) {
    std::erase_if(xs, [](int32_t x) { return x < 16 || x > 48; });
    return xs;
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> still = within(dashes(c, 0.0));
    EXPECT_GT(still.size(), 10u) << c.what;
    EXPECT_LT(still.size(), 30u) << c.what;
    for (double pan : {-13.0, 7.0, 14.0}) EXPECT_EQ(within(dashes(c, pan)), still) << c.what << " panned by " << pan;
  }
  XJGSCA.X0 = 0.0;
  CLIDEF();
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

// The draws of a run (PenRun) set the same pixels and leave the same pen as
// DRAWL3 of each point, drawn one at a time or in batches: circles of chords
// from below a pixel to beyond the view, chords that stay on their pixel and
// far points, in each state that the run either takes straight to the pixels
// or hands to DRAWL3.
TEST_F(LinePipeline, RunsOfDrawsSetThePixelsOfDrawl3) {
  struct Case {
    const char* what;
    int32_t target;      // output target (10: the background bitmap)
    double rotation;     // plan rotation, radians
    int32_t view_mode;   // 1: a 3-D view of the matrix below
    int32_t pen_mode;    // LINMOD: 0 normal, 2 complement
    bool l_clip;         // an L-shaped clip region on the background
    int32_t ltype;       // 3 with its scale below: dashed
    double lt_scale;
    bool printing;
    bool direct;               // the run goes straight to the pixels
    bool no_clipping = false;  // the drawing lies within the window: the device clips
    bool suppressed = false;   // output suppressed (only the pen moves)
    bool crosshair = false;    // the view window shows its cross-hair
    int32_t pen_width = 1;     // an image render's least width is wider
  };
  const Case cases[] = {
      {"plan view on the bitmap", 10, 0.0, 0, 0, false, 0, 1.0, false, true},
      {"rotated plan view", 10, 0.4, 0, 0, false, 0, 1.0, false, true},
      {"3-D view", 10, 0.0, 1, 0, false, 0, 1.0, false, true},
      {"complement pen, no end pixel", 10, 0.0, 0, 2, false, 0, 1.0, false, false},
      {"clip region of two boxes", 10, 0.0, 0, 0, true, 0, 1.0, false, true},
      {"dash finer than a pixel", 10, 0.0, 0, 0, false, 3, 0.01, false, true},
      {"dashed", 10, 0.0, 0, 0, false, 3, 10.0, false, false},
      {"window clipped by the engine", 1, 0.0, 0, 0, false, 0, 1.0, false, true},
      {"window clipped by the engine, rotated", 1, 0.4, 0, 0, false, 0, 1.0, false, true},
      {"window clipped by the engine, wide pen", 1, 0.0, 0, 0, false, 0, 1.0, false, true, false, false, false, 3},
      {"printing", 10, 0.0, 0, 0, false, 0, 1.0, true, false},
      {"window, clipping left to the device", 1, 0.0, 0, 0, false, 0, 1.0, false, true, true},
      {"window, rotated", 1, 0.4, 0, 0, false, 0, 1.0, false, true, true},
      // The first circle's run takes the cross-hair off through DRAWL3.
      {"window showing its cross-hair", 1, 0.0, 0, 0, false, 0, 1.0, false, true, true, false, true},
      {"output suppressed", 10, 0.0, 0, 0, false, 0, 1.0, false, true, false, true},
      {"output suppressed, rotated", 10, 0.4, 0, 0, false, 0, 1.0, false, true, false, true},
      {"output suppressed on the window clipped by the engine", 1, 0.0, 0, 0, false, 0, 1.0, false, true, false,
       true},
  };
  // Points of circles and an arc (centre x, y, radius, chords, turns), drawn
  // as one run each; the last one's points lie beyond the pixel limits.
  const double circles[][5] = {{20, 20, 0.3, 12, 1},        {31.6, 9.4, 0.9, 16, 1}, {40, 24, 6.5, 40, 1},
                               {2, 45, 9, 36, 1},           {60, 3, 20, 72, 1},      {30, 20, 1e7, 9, 1},
                               {50.5, 40.5, 0.45, 48, 1},   {12.2, 33.7, 1.6, 100, 1},
                               {44.3, 12.6, 3.3, 30, 0.37}, {30, 20, 3e9, 7, 1}};
  constexpr int32_t kCircles = int32_t(std::size(circles));
  // How the points are drawn: each by DRAWL3, each by the run's draw(), or
  // by draw_points() in batches of the given size (the last point, on the
  // pixel the circle ends on, again in a batch of its own).
  enum Way { kEachDrawl3, kEachDraw, kBatches };
  int32_t direct_runs = 0;
  auto draw_all = [&](Way way, int32_t batch) {
    for (const auto& c : circles) {
      double x = c[0] + c[2], y = c[1], z = 0.0;
      LINST3(x, y, z);
      PenRun pen;
      direct_runs += pen.direct() ? 1 : 0;
      std::vector<double> xs, ys, zs;
      for (int32_t i = 1; i <= int32_t(c[3]) + 1; ++i) {
        const double t = 2.0 * 3.141592653589793 * c[4] * std::min(i, int32_t(c[3])) / c[3];
        xs.push_back(c[0] + c[2] * std::cos(t));
        ys.push_back(c[1] + c[2] * std::sin(t));
        zs.push_back(0.0);
      }
      const int32_t n = int32_t(xs.size());
      for (int32_t i = 0; i < n; ++i) {
        if (way == kEachDrawl3) DRAWL3(xs[i], ys[i], zs[i]);
        if (way == kEachDraw) pen.draw(xs[i], ys[i], zs[i]);
      }
      if (way != kBatches) continue;
      for (int32_t first = 0; first < n - 1; first += batch) {
        const int32_t count = std::min(batch, n - 1 - first);
        pen.draw_points(&xs[first], &ys[first], &zs[first], count);
      }
      pen.draw_points(&xs[n - 1], &ys[n - 1], &zs[n - 1], 1);
    }
  };
  // The ways compared with DRAWL3 of each point: draw() of each, batches
  // of one, of five and of all points.
  const struct {
    Way way;
    int32_t batch;
  } ways[] = {{kEachDraw, 0}, {kBatches, 1}, {kBatches, 5}, {kBatches, 1000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The picture and the pen that DRAWL3 of each point leaves, then each way's.
    auto draw_with = [&](Way way, int32_t batch, QImage& picture, double* pen) {
      prepare_target(k.target, k.rotation, k.view_mode);
      if (k.crosshair) {
        int32_t lines = 1;
        set_cursor_kind(lines);
        view_mouse_move(30, 20);
        ASSERT_NE(crosshair_drawn_bits(), 0);
      }
      no_clipping_flag() = k.no_clipping ? 1 : 0;
      graphics_device.no_draw = k.suppressed ? 1 : 0;
      int32_t mode = k.pen_mode;
      LINMOD(mode);
      if (k.l_clip)
        graphics_device.output_dc->set_clip(QRegion(4, 4, 40, 10) + QRegion(4, 4, 10, 40));
      DeviceContext& dc = *graphics_device.output_dc;
      dc.set_pen(dc.pen_colour(), k.pen_width, true);
      XJCML.ltype = k.ltype;
      XJCML.lt_scale = k.lt_scale;
      XJCML.pattern_ltype = 0;  // the pattern set up again at the new scale
      g_print_running = k.printing ? 1 : 0;
      direct_runs = 0;
      draw_all(way, batch);
      EXPECT_EQ(direct_runs, k.direct ? kCircles - (k.crosshair ? 1 : 0) : 0);
      flush_drawing();
      picture = graphics_device.output_dc->image()->copy();
      const double p[4] = {double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN, XJGSCA.YPEN};
      std::copy(p, p + 4, pen);
      EXPECT_EQ(dc.pen_width(), k.pen_width);
      dc.set_pen(dc.pen_colour(), 1, true);
      graphics_device.output_dc->clear_clip();
      crosshair_state = CrosshairState{};
      view_input = ViewInput{};
      no_clipping_flag() = 0;
      leave_target();
    };
    QImage expected;
    double expected_pen[4] = {};
    draw_with(kEachDrawl3, 0, expected, expected_pen);
    for (const auto& w : ways) {
      SCOPED_TRACE(w.batch);
      QImage picture;
      double pen[4] = {};
      draw_with(w.way, w.batch, picture, pen);
      ASSERT_EQ(picture.size(), expected.size());
      EXPECT_EQ(differing_pixels(picture, expected), 0);
      for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(pen[i], expected_pen[i]) << i;
    }
  }
}

// A line of z = 0 starts and ends at the view positions LINTDR has already
// worked out for its window test (in the plan view the points themselves, in
// a view with a matrix, a block's placement in a plan view or a 3-D view,
// their positions through it): the same pixels, pens and dash phase as DRAWLT
// of the line, which tests the states and takes both ends through the view
// again. Lines cross the view's edges, lie beyond it or within a pixel; a z
// of -0 in a view with a matrix goes through DRAWLT itself. Dashed lines with
// the line types off and construction lines, left out or drawn, test the
// pen run that a solid line takes without asking the states again.
TEST_F(LinePipeline, LinesInAViewSetThePixelsOfDrawlt) {
  struct Case {
    const char* what;
    int32_t target;     // output target (10: the background bitmap)
    double rotation;    // plan rotation, radians
    int32_t view_mode;  // 0: plan, -1: a placement in a plan view, 1: a 3-D view
    int32_t pen_mode;   // LINMOD: 0 normal, 2 complement
    int32_t ltype;      // 3 with its scale below: dashed
    double lt_scale;
    bool printing;
    bool suppressed;    // output suppressed (only the pen moves)
    double z;           // the lines' z
    int32_t thick = 0;  // kConstructionLine with line_ref 1: a hidden pen
    int32_t line_ref = 0;
    int32_t linetypes_on = 1;
  };
  const Case cases[] = {
      {"plan view on the bitmap", 10, 0.0, 0, 0, 0, 1.0, false, false, 0.0},
      {"rotated plan view on the window", 1, 0.4, 0, 0, 0, 1.0, false, false, 0.0},
      {"plan view, dashed", 10, 0.0, 0, 0, 3, 10.0, false, false, 0.0},
      {"plan view, z of -0", 10, 0.0, 0, 0, 0, 1.0, false, false, -0.0},
      {"placement on the bitmap", 10, 0.0, -1, 0, 0, 1.0, false, false, 0.0},
      {"placement, rotated view", 10, 0.4, -1, 0, 0, 1.0, false, false, 0.0},
      {"placement on the window", 1, 0.0, -1, 0, 0, 1.0, false, false, 0.0},
      {"3-D view", 10, 0.0, 1, 0, 0, 1.0, false, false, 0.0},
      {"3-D view on the window, rotated", 1, 0.4, 1, 0, 0, 1.0, false, false, 0.0},
      {"complement pen", 10, 0.0, -1, 2, 0, 1.0, false, false, 0.0},
      {"dashed", 10, 0.0, -1, 0, 3, 10.0, false, false, 0.0},
      {"dash finer than a pixel", 10, 0.0, -1, 0, 3, 0.01, false, false, 0.0},
      {"printing", 10, 0.0, -1, 0, 0, 1.0, true, false, 0.0},
      {"output suppressed", 10, 0.0, -1, 0, 0, 1.0, false, true, 0.0},
      {"z of -0", 10, 0.0, -1, 0, 0, 1.0, false, false, -0.0},
      {"plan view, dashed, line types off", 10, 0.0, 0, 0, 3, 10.0, false, false, 0.0, 0, 0, 0},
      {"placement, dashed, line types off", 1, 0.0, -1, 0, 3, 10.0, false, false, 0.0, 0, 0, 0},
      {"plan view, construction line left out", 10, 0.0, 0, 0, 0, 1.0, false, false, 0.0, kConstructionLine, 1},
      {"placement, construction line drawn", 10, 0.0, -1, 0, 0, 1.0, false, false, 0.0, kConstructionLine, 0},
  };
  const double lines[][4] = {{2, 10, 40, 17},  {40, 17, 41.3, 35}, {41.3, 35, 2, 10},   {-20, -5, 90, 60},
                             {5.2, 5.2, 5.4, 5.3}, {200, 3, 300, 4}, {30, -40, 31, 100}, {12.5, 33.5, 12.5, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The picture, pen and dash phase that the lines leave, by LINTDR or by
    // DRAWLT of each.
    auto draw_with = [&](bool by_lintdr, QImage& picture, std::vector<double>& state) {
      prepare_target(k.target, k.rotation, k.view_mode);
      graphics_device.no_draw = k.suppressed ? 1 : 0;
      int32_t mode = k.pen_mode;
      LINMOD(mode);
      XJCML.ltype = k.ltype;
      XJCML.lt_scale = k.lt_scale;
      XJCML.pattern_ltype = 0;
      g_print_running = k.printing ? 1 : 0;
      XJCML.thick = k.thick;
      XJCML.line_ref = k.line_ref;
      fake_device_world().linetypes_on = k.linetypes_on;
      inside_window_flag() = 1;  // every line passes the window test
      for (const auto& l : lines) {
        double x1 = l[0], y1 = l[1], z1 = k.z, x2 = l[2], y2 = l[3], z2 = k.z;
        if (by_lintdr) {
          LINTDR(x1, y1, z1, x2, y2, z2);
        } else {
          XJCML.projected = 0;
          DRAWLT(x1, y1, x2, y2);
        }
      }
      flush_drawing();
      picture = graphics_device.output_dc->image()->copy();
      state = {double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN,   XJGSCA.YPEN,
               XJCML1.start_x,       XJCML1.start_y,       XJCML1.position, double(XJCML.projected)};
      inside_window_flag() = 0;
      XJCML.thick = 0;
      XJCML.line_ref = 0;
      fake_device_world().linetypes_on = 1;
      leave_target();
    };
    QImage expected, picture;
    std::vector<double> expected_state, state;
    draw_with(false, expected, expected_state);
    draw_with(true, picture, state);
    ASSERT_EQ(picture.size(), expected.size());
    EXPECT_EQ(differing_pixels(picture, expected), 0);
    EXPECT_EQ(state, expected_state);
  }
}

// A text's box goes straight to the pixels when it can: the same pixels and
// pens as its four DRAWAS edges, whatever the view, frame, pen and target.
TEST_F(LinePipeline, TextBoxesSetThePixelsOfTheirFourEdges) {
  struct Case {
    const char* what;
    int32_t target;     // output target (10: the background bitmap)
    double rotation;    // plan rotation, radians
    int32_t view_mode;  // 1: a 3-D view
    bool frame;         // the text's own frame (turned, shifted) in use
    int32_t pen_mode;   // LINMOD: 0 normal, 2 complement
    bool printing;
    bool direct;        // the edges can go straight to the pixels
  };
  const Case cases[] = {
      {"plan view on the bitmap", 10, 0.0, 0, false, 0, false, true},
      {"text frame", 10, 0.0, 0, true, 0, false, true},
      {"rotated plan view, text frame", 10, 0.4, 0, true, 0, false, true},
      {"3-D view", 10, 0.0, 1, true, 0, false, false},
      {"complement pen", 10, 0.0, 0, false, 2, false, false},
      {"window clipped by the engine", 1, 0.0, 0, false, 0, false, true},
      {"printing", 10, 0.0, 0, false, 0, true, false},
  };
  // Boxes (x0, y0, width, height, sine, cosine, slant, justification): below
  // a pixel, across pixel edges, turned and slanted, partly and wholly outside.
  const double boxes[][8] = {{20.2, 10.7, 0.3, 0.2, 0, 1, 0, 0},      {31.49, 9.51, 0.8, 0.2, 0.6, 0.8, 0.2, 1},
                             {40, 24, 12.5, 3.3, -0.28, 0.96, 0, 2},  {7.5, 7.5, 0.01, 0.01, 0, 1, 0, 0},
                             {-5, -3, 9, 1, 0, 1, 0.3, 0},            {2, 45, 70, 9, 0.8, 0.6, 0, 0},
                             {300, 300, 1, 1, 0, 1, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QImage picture[2];
    double pens[2][7] = {};
    XjSybxBlock corners[std::size(boxes)];
    for (int32_t edges = 0; edges < 2; ++edges) {
      prepare_target(k.target, k.rotation, k.view_mode);
      double fx = 3.3, fy = -1.7, fz = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.5;
      if (k.frame) VTSYM_0(fx, fy, fz, a1, a2, a3);
      int32_t mode = k.pen_mode;
      LINMOD(mode);
      g_print_running = k.printing ? 1 : 0;
      EXPECT_EQ(XJM11.view_mode == 0 && begin_direct_draws() != 0, k.direct);
      for (size_t n = 0; n < std::size(boxes); ++n) {
        const double* b = boxes[n];
        if (edges == 0) {
          double x0 = b[0], y0 = b[1], w = b[2], h = b[3], sine = b[4], cosine = b[5], slant = b[6];
          int32_t just = int32_t(b[7]);
          DRWBO3(x0, y0, w, h, sine, cosine, slant, just);
          corners[n] = XJSYBX;
        } else {
          // The four edges of the corners the box kept.
          XjSybxBlock c = corners[n];
          double z = 0.0;
          LINSTS(c.x[0], c.y[0], z);
          for (int32_t i : {1, 2, 3, 0}) DRAWAS(c.x[i], c.y[i], z);
        }
      }
      flush_drawing();
      picture[edges] = graphics_device.output_dc->image()->copy();
      const double p[7] = {double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN, XJGSCA.YPEN,
                           XJGSCA.XPEN3,         XJGSCA.YPEN3,         XJGSCA.ZPEN3};
      std::copy(p, p + 7, pens[edges]);
      g_print_running = 0;
      int32_t normal = 0;
      LINMOD(normal);
      IROTL0();
      XJM11.view_mode = 0;
      rotate(0.0);
    }
    ASSERT_EQ(picture[0].size(), picture[1].size());
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(pens[0][i], pens[1][i]) << i;
  }
}

// A character's strokes go straight to the pixels when they can: the same
// pixels and pens as their DRAWAS draws, whatever the view, turn, pen and
// target, a font arc between them included. A capture that is on but not
// started draws as usual and keeps the strokes on the DRAWAS path.
TEST_F(LinePipeline, CharacterStrokesSetThePixelsOfTheirDrawasDraws) {
  struct Case {
    const char* what;
    int32_t target;     // output target (10: the background bitmap)
    double rotation;    // plan rotation, radians
    int32_t view_mode;  // 1: a 3-D view
    bool turned;        // the text turned and obliqued, in a frame of its own
    int32_t rop;
    int32_t pen_width;  // an image render's least width is wider
    bool printing;
    bool direct;        // the strokes can go straight to the pixels
  };
  const Case cases[] = {
      {"plan view on the bitmap", 10, 0.0, 0, false, kRopCopyPen, 1, false, true},
      {"turned text", 10, 0.0, 0, true, kRopCopyPen, 1, false, true},
      {"rotated plan view, turned text", 10, 0.4, 0, true, kRopCopyPen, 1, false, true},
      {"window clipped by the engine", 1, 0.0, 0, false, kRopCopyPen, 1, false, true},
      {"XOR pen", 10, 0.0, 0, true, kRopXorPen, 1, false, true},
      {"wide pen", 10, 0.0, 0, true, kRopCopyPen, 3, false, true},
      {"3-D view", 10, 0.0, 1, false, kRopCopyPen, 1, false, false},
      {"printing", 10, 0.0, 0, false, kRopCopyPen, 1, true, false},
  };
  // Origins: inside, across the left and the right edge, wholly outside.
  const double origins[][2] = {{10.3, 10.6}, {-7.5, 30.2}, {52.4, 20.5}, {300.0, 300.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QImage picture[2], prepared;
    double pens[2][7] = {};
    for (int32_t by_drawas = 0; by_drawas < 2; ++by_drawas) {
      prepare_target(k.target, k.rotation, k.view_mode);
      DeviceContext& dc = *graphics_device.output_dc;
      prepared = dc.image()->copy();
      dc.set_rop(k.rop);
      dc.set_pen(dc.pen_colour(), k.pen_width, true);
      g_print_running = k.printing ? 1 : 0;
      // A turned text in its own frame (turned, shifted) as well.
      double fx = 3.3, fy = -1.7, fz = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.5;
      if (k.turned) {
        set_test_text_state(0.8, 0.3, 0.8, 0.6);
        VTSYM_0(fx, fy, fz, a1, a2, a3);
      } else {
        set_test_text_state();
      }
      // A box with a cross, moves between its strokes, and a font arc.
      TestFont font(3);
      font.glyph('H', 2200, 0, 0,
                 {{16777216 + 100, 0}, {100, 1000}, {1400, 1000}, {1400, 0}, {100, 0},
                  {16777216 + 100, 0}, {1400, 1000}, {16777216 + 100, 1000}, {1400, 0},
                  {-300, -500}, {700, 900}, {1100, 500}, {1900, 1700}});
      drag_capture().on = by_drawas;
      EXPECT_EQ(XJM11.view_mode == 0 && begin_direct_draws() != 0, k.direct);
      for (const auto& o : origins) {
        int32_t c = 'H' - 31, transform = k.turned ? 1 : 0;
        double x = o[0], y = o[1], z = 0.0;
        for (int32_t n = 0; n < 3; ++n) SYMDR1(c, x, y, z, transform);
      }
      flush_drawing();
      drag_capture().on = 0;
      EXPECT_EQ(dc.pen_width(), k.pen_width);
      dc.set_pen(dc.pen_colour(), 1, true);
      dc.set_rop(kRopCopyPen);
      picture[by_drawas] = dc.image()->copy();
      const double p[7] = {double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN, XJGSCA.YPEN,
                           XJGSCA.XPEN3,         XJGSCA.YPEN3,         XJGSCA.ZPEN3};
      std::copy(p, p + 7, pens[by_drawas]);
      g_print_running = 0;
      IROTL0();
      XJM11.view_mode = 0;
      rotate(0.0);
    }
    ASSERT_EQ(picture[0].size(), picture[1].size());
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    EXPECT_GT(differing_pixels(picture[0], prepared), 0) << "the strokes drew";
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(pens[0][i], pens[1][i]) << i;
  }
}

}  // namespace
