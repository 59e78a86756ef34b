#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/hatching.h"
#include "display/redraw.h"
#include "display/testing/display_fixture.h"
#include "graphics/input_events.h"
#include "runtime/engine_paths.h"
#include "runtime/trace.h"
#include "text/font_loader.h"
#include "text/testing/font_fixture.h"

namespace {

// Planes filled with a text in a test font whose characters are one upright
// stroke a quarter of the text height wide, in the 64 x 48 view at one pixel
// per drawing unit.
class PlaneTextFill : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    views_fake_tolerance = 0.001;  // the grid's margin is twice the base tolerance
    reset_text_store();
    use_upright_stroke_font();
    XJLOCA = XjLocaBlock{};
    fake_text_services().current_scale_unit = 1.0;
    use_built_font_folder();
    forget_loaded_font();
  }
  void TearDown() override {
    XJPAWD = XjPawdBlock{};
    forget_loaded_font();
    free_text_store();
    g_print_running = 0;
    clear_redraw_interrupt();
    DisplayTest::TearDown();
  }
  // A text of height 4 inserted at (x, y).
  static int32_t text(const std::string& s, double x, double y) {
    return build::placed_symbol(s, {.height = 4.0, .x = x, .y = y});
  }
  // A plane over the corners, filled with text t; the copies drawn with strokes.
  static std::vector<StrokeTextCall> fill(const std::vector<std::array<double, 2>>& corners, int32_t t,
                                          int32_t* stop_out = nullptr) {
    std::vector<int32_t> words;
    for (const auto& p : corners) words.push_back(test_point(p[0], p[1]));
    int32_t n = build::plane_over(words, 1 << 16, 1);
    GSTPLA(n);
    XJPLAN.rec.word(plane_word::kFill) = 1000 + t;
    PSTPLA(n);
    stroke_text_calls().clear();
    int32_t raster = 0, colour = 0, stop = 0, fill_mode = 0;
    XJWP1(n, raster, colour, stop, fill_mode);
    if (stop_out != nullptr) *stop_out = stop;
    return {stroke_text_calls().begin(), stroke_text_calls().end()};
  }
};

TEST_F(PlaneTextFill, CopiesLineUpWithTheStoredTextAndCleanOnesAreCopiedOnScreen) {
  const int32_t t = text("AB", 6, 5);
  const std::vector<std::array<double, 2>> square{{1, 1}, {60, 1}, {60, 44}, {1, 44}};
  g_print_running = 1;
  const std::vector<StrokeTextCall> printed = fill(square, t);
  g_print_running = 0;
  const std::vector<StrokeTextCall> shown = fill(square, t);
  ASSERT_GT(printed.size(), 6u);
  EXPECT_LT(shown.size(), printed.size()) << "clean copies inside are copied, not stroked";
  bool at_text = false;
  for (const StrokeTextCall& c : printed) {
    EXPECT_EQ(c.text, "AB");
    at_text = at_text || (std::fabs(c.x - 6) < 0.01 && std::fabs(c.y - 5) < 0.01);
  }
  EXPECT_TRUE(at_text) << "one copy stands where the stored text stands (within the grid margin)";
}

TEST_F(PlaneTextFill, ABoundaryInsideOneCellGetsOneClippedCopy) {
  const int32_t t = text("ABCDEF", 10, 10);
  EXPECT_EQ(fill({{11, 11}, {13, 11}, {12, 12.5}}, t).size(), 1u);
}

TEST_F(PlaneTextFill, NoStoredTextDrawsNothing) {
  text("AB", 6, 5);
  EXPECT_TRUE(fill({{1, 1}, {60, 1}, {60, 44}, {1, 44}}, 7).empty()) << "no text 7";
  EXPECT_TRUE(fill({{1, 1}, {60, 1}, {60, 44}, {1, 44}}, 30001).empty()) << "beyond the stored texts";
}

TEST_F(PlaneTextFill, ABreakEndsTheFillAndReachesTheCaller) {
  const int32_t t = text("AB", 6, 5);
  queue_event(4);
  queue_event(0);
  int32_t stop = 0;
  const std::vector<StrokeTextCall> drawn = fill({{1, 1}, {60, 1}, {60, 44}, {1, 44}}, t, &stop);
  EXPECT_EQ(stop, 1);
  EXPECT_LE(drawn.size(), 1u);
}

}  // namespace

namespace {

TEST_F(PlaneTextFill, PixelCopiesShowWhatStrokesWouldDraw) {
  const int32_t t = text("AB", 6, 5);
  const std::vector<std::array<double, 2>> square{{1, 1}, {60, 1}, {60, 44}, {1, 44}};
  auto picture = [&] {
    int32_t view = 1;
    clear_viewport(view);
    const size_t strokes = fill(square, t).size();
    std::vector<QRgb> pixels;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) pixels.push_back(at(x, y));
    return std::make_pair(strokes, pixels);
  };
  const auto copied = picture();
  fake_display_services().export_running = 1;  // every copy stroked
  const auto stroked = picture();
  fake_display_services().export_running = 0;
  EXPECT_LT(copied.first, stroked.first);
  EXPECT_GT(std::count_if(copied.second.begin(), copied.second.end(), [](QRgb p) { return p != 0xffffff; }), 100);
  EXPECT_EQ(copied.second, stroked.second);
}

}  // namespace

namespace {

// A square boundary from (1, 1) to (x, y) with `per_side` points on each side.
std::vector<std::array<double, 2>> detailed_square(double x, double y, int32_t per_side) {
  std::vector<std::array<double, 2>> corners;
  const std::array<std::array<double, 2>, 5> ends{{{1, 1}, {x, 1}, {x, y}, {1, y}, {1, 1}}};
  for (size_t side = 0; side < 4; ++side)
    for (int32_t i = 0; i < per_side; ++i) {
      const double f = double(i) / per_side;
      corners.push_back({ends[side][0] + f * (ends[side + 1][0] - ends[side][0]),
                         ends[side][1] + f * (ends[side + 1][1] - ends[side][1])});
    }
  return corners;
}

// Every cell that the window test keeps tests the boundary over all its
// points and draws its text: a fill whose cells cost too much that way is
// left out with a trace line; one below the bound draws the copies that the
// plain square draws. The text "AB" of height 4 makes cells of 2 x 4; on the
// screen only the cells in the 64 x 48 view count, when printing every cell.
TEST_F(PlaneTextFill, AFillWhoseCellsWouldCostTooMuchIsLeftOut) {
  struct Case {
    const char* what;
    double x, y;
    int32_t per_side;
    bool printing, drawn;
  };
  const Case cases[] = {
      {"a page of cells over 5,000 boundary points, just under the bound", 60, 44, 1250, true, true},
      {"the same boundary ten times as large, far over", 600, 440, 1250, true, false},
      {"a large boundary of 1,000 points on the screen: the cells in view", 600, 440, 250, false, true},
      {"the same printed: every cell", 600, 440, 250, true, false},
  };
  const int32_t t = text("AB", 6, 5);
  ctrace_capture_begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_print_running = c.printing ? 1 : 0;
    const std::vector<StrokeTextCall> detailed = fill(detailed_square(c.x, c.y, c.per_side), t);
    const std::string trace = ctrace_capture_take();
    EXPECT_EQ(trace.find("PLASYH: a text fill of") != std::string::npos, !c.drawn) << trace;
    if (!c.drawn) {
      EXPECT_TRUE(detailed.empty());
      continue;
    }
    const std::vector<StrokeTextCall> plain = fill(detailed_square(c.x, c.y, 1), t);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(detailed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_DOUBLE_EQ(detailed[i].x, plain[i].x);
      EXPECT_DOUBLE_EQ(detailed[i].y, plain[i].y);
    }
  }
  ctrace_capture_end();
}

}  // namespace
