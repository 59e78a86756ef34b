#include "display/walkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/fakes/views_fakes_tolerance.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "display/fakes/display_services_fakes.h"
#include "graphics/testing/block_list_capture.h"
#include "graphics/view_output.h"
#include "text/testing/pipeline_fixture.h"

namespace {

class Walkers : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    views_fake_tolerance = 1.0;
    inside_window_flag() = 1;
    XJGWID.IWIDTH = 64;
    XJGWID.IHEIGHT = 48;
    fake_display_services() = FakeDisplayServices{};
  }
  void TearDown() override {
    inside_window_flag() = 0;
    g_print_running = 0;
    PipelineTest::TearDown();
  }
  static int32_t lines(int32_t count, int32_t attr = 1) {
    int32_t first = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t n = test_line(test_point(i, 0), test_point(i, 10));
      set_attr(n, attr);
      if (first == 0) first = n;
    }
    return first;
  }
  static void set_attr(int32_t n, int32_t attr) {
    NSTLIN(n);
    XJLLAY.layer_word = attr;
    PNSTLI(n);
  }
  static std::vector<Segment> walk_lines(int32_t first, int32_t last, int32_t& stop) {
    return draws([&] { XJWLN(first, last, stop); });
  }
  // Pixels of the view that are not the white background.
  static int32_t marked() {
    int32_t n = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) n += at(x, y) != white() ? 1 : 0;
    return n;
  }
};

TEST_F(Walkers, LinesShareOnePenSelectionPerRunAndSkipCoincidentEnds) {
  const int32_t first = lines(4);
  set_attr(first + 2, 1 + (1 << 16));  // another line type: a new selection
  // The fourth line's ends coincide.
  int32_t p1 = 0, p2 = 0, last = first + 3;
  GETLNP(last, p1, p2);
  double xyz[3];
  GETXYZ(p1, xyz);
  PUTXYZ(p2, xyz);
  std::vector<int32_t> ops;
  int32_t stop = -1, f = first;
  {
    ScopedBlockListRecording recording;
    XJWLN(f, last, stop);
    ops = ScopedBlockListRecording::opcodes();
  }
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 313), 3) << "pens of lines 1, 3 and 4";
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 202), 3) << "three lines drawn";
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(XJMODX.line_pass, 0);
}

TEST_F(Walkers, ABreakStopsTheLineWalkerAtItsTwoHundredthLine) {
  const int32_t first = lines(250);
  g_print_running = 1;
  fake_device_world().print_abort = 1;
  int32_t stop = 0;
  EXPECT_EQ(walk_lines(first, first + 249, stop).size(), 199u);
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(XJMODX.line_pass, 0);
  fake_device_world().print_abort = 0;
  EXPECT_EQ(walk_lines(first, first + 249, stop).size(), 250u);
  EXPECT_EQ(stop, 0);
}

TEST_F(Walkers, LinesOnLayersThatAreOffOrInactiveAreLeftOut) {
  const int32_t first = lines(3);
  DISABLE_LINE(const_cast<int32_t&>(first));
  int32_t stop = 0;
  EXPECT_EQ(walk_lines(first, first + 2, stop).size(), 2u);
  // The single-line drawer draws its line whatever the walk would skip.
  int32_t n = first + 1;
  EXPECT_EQ(draws([&] { XJWL1(n); }).size(), 1u);
}

TEST_F(Walkers, CirclesStopBeforeTheFirstOnABreak) {
  const int32_t a = circle(20, 20, 5), b = circle(40, 20, 5);
  g_print_running = 1;
  fake_device_world().print_abort = 1;
  int32_t first = a, last = b, stop = 0;
  EXPECT_TRUE(draws([&] { XJWCR(first, last, stop); }).empty());
  EXPECT_EQ(stop, 1);
  fake_device_world().print_abort = 0;
  g_print_running = 0;
  EXPECT_EQ(draws([&] { XJWCR(first, last, stop); }).size(), 50u);
}

TEST_F(Walkers, ACircleTurnedOnlyAboutItsFirstAxisIsDrawnUnturned) {
  int32_t n = circle(20, 20, 5);
  GSTCIR(n);
  XJCIRC.rec.set_dbl(circle_word::kFrame, 60.0);
  PSTCIR(n);
  int32_t stop = 0;
  std::vector<Segment> s = draws([&] { XJWCR(n, n, stop); });
  ASSERT_EQ(s.size(), 25u);
  for (const Segment& seg : s) EXPECT_NEAR(std::hypot(seg.x2 - 20, seg.y2 - 20), 5.0, 1e-9);
  XJCIRC.current = 0;
  GSTCIR(n);
  EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kFrame), 60.0) << "the stored record keeps its angle";
}

// Circles in a row whose pen and attribute words are the same share one
// setting of the line state. The walk of a row of circles sets the pixels and
// leaves the line state and the device's pen that walking each circle alone
// (its pens set for it) gives: in views whose chords go straight to the
// pixels and in views where they do not, on the background bitmap, the window
// and an image being rendered, with the pen, its thickness and the
// line type changing along the row, a thick outline, a dashed circle, a
// circle too small to draw and an arc between circles of one pen.
TEST_F(Walkers, CirclesInARowShareTheirPensAndDrawAsEachAlone) {
  struct View {
    const char* what;
    int32_t target;   // output target (10: the background bitmap)
    double rotation;  // plan rotation, radians
    int32_t view_mode;
    // The window's drawing sent into an image of its own, as an image is
    // rendered (2: as an image output, its pens at least two pixels wide).
    int32_t image = 0;
  };
  const View views[] = {
      {"plan view on the bitmap", 10, 0.0, 0},
      {"3-D view on the bitmap", 10, 0.0, 1},
      {"rotated plan view", 10, 0.4, 0},
      {"window clipped by the engine", 1, 0.0, 0},
      {"window drawn into an image", 1, 0.0, 0, 1},
      {"window drawn into an image in a 3-D view", 1, 0.0, 1, 1},
      {"window drawn into an image output", 1, 0.0, 0, 2},
  };
  struct Circle {
    double cx, cy, r;
    int32_t pen, thick, ltype, code;  // ltype 1: dashed
    double end_angle = -1.0;          // an arc to this angle
    bool unset = false;               // its extents unset: its drawn points set them
  };
  const Circle row[] = {
      {10, 10, 4, 1, 0, 0, 0},     {20, 10, 3, 1, 0, 0, 0},         {30, 10, 5, 2, 0, 0, 0},
      {40, 10, 2, 2, 0, 0, 0},     {50, 10, 4, 2, 0, 0, -1},        {10, 25, 4, 2, 0, 0, 0},
      {20, 25, 4, 2, 0, 1, 0},     {30, 25, 4, 2, 0, 1, 0},         {40, 25, 4, 3, 3, 0, 0},
      {50, 25, 0.001, 3, 3, 0, 0}, {10, 40, 4, 3, 3, 0, 0},         {25, 40, 20, 4, 0, 0, 0},
      {40, 40, 3, 4, 0, 0, 0, 2.0}, {50, 40, 3, 4, 0, 0, 0, 4.5},   {58, 40, 3, 1, 0, 0, 0},
      {30, 20, 3e9, 1, 0, 0, 0},    {5, 5, 2, 1, 0, 0, 0},           {30, 30, 6, 1, 0, 0, 0, 3.5, true},
      {40, 30, 2, 1, 0, 0, 0},
  };
  // Each pen in its own colour, line types drawn.
  fake_device_world().linetypes_on = 1;
  const XjNpenBlock pens = XJNPEN;
  reset_pen_map();
  const int32_t dashed = add_type("WALKDASH", 3.0, {0.5, -0.5});
  int32_t first = 0, last = 0;
  for (const Circle& c : row) {
    last = circle(c.cx, c.cy, c.r, 0, c.end_angle);
    if (first == 0) first = last;
    GSTCIR(last);
    int32_t word = 0, pen = c.pen, thick = c.thick;
    PENTH_PCK(word, pen, thick);
    XJCIRC.rec.word(circle_word::kPen) = word;
    XJCIRC.rec.word(circle_word::kLayer) = 1 + ((c.ltype != 0 ? dashed : 0) << 16);
    XJCIRC.rec.word(circle_word::kSegments) = c.code;
    PSTCIR(last);
  }
  for (const View& v : views) {
    SCOPED_TRACE(v.what);
    QImage picture[2];
    std::vector<double> state[2];
    for (int32_t alone = 0; alone < 2; ++alone) {
      QImage rendered(64, 48, QImage::Format_RGB32);
      DeviceContext image_dc;
      int32_t screen_w = 0, screen_h = 0;
      if (v.image != 0) {
        image_dc.select_image(&rendered);
        set_output_dc(&image_dc, 64, 48, screen_w, screen_h);
        graphics_device.image_output = v.image == 2 ? 1 : 0;
      }
      prepare_target(v.target, v.rotation, v.view_mode);
      for (int32_t n = first; n <= last; ++n) {
        if (!row[n - first].unset) continue;
        GSTCIR(n);
        set_unset_extents(XJCIRC.rec, circle_word::kExtents);
        PSTCIR(n);
      }
      int32_t stop = 0;
      if (alone != 0) {
        for (int32_t n = first; n <= last; ++n) {
          int32_t one = n;
          XJWCR(one, one, stop);
        }
      } else {
        int32_t f = first, l = last;
        XJWCR(f, l, stop);
      }
      flush_drawing();
      picture[alone] = graphics_device.output_dc->image()->copy();
      const GraphicsDevice& g = graphics_device;
      state[alone] = {double(XJCML.pen),        double(XJCML.thick),     double(XJCML.ltype),
                      double(XJCML.pen_width_index), double(g.pen_width), double(g.line_style),
                      double(g.drawing_colour), double(g.end_pixel_off), double(XJGSCA.IXPEN),
                      double(XJGSCA.IYPEN),     XJGSCA.XPEN,             XJGSCA.YPEN};
      leave_target();
      if (v.image != 0) {
        graphics_device.image_output = 0;
        image_dc.select_image(nullptr);
        restore_screen_target(screen_w, screen_h);
      }
    }
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    EXPECT_EQ(state[0], state[1]);
  }
  XJNPEN = pens;
}

// While a display list is recorded, every circle drawn records the setting
// of its pens, also in a row of circles of one pen (the list's replay sets
// the pens it finds).
TEST_F(Walkers, CirclesRecordTheirPensIntoADisplayListEachTime) {
  const int32_t first = circle(10, 10, 4);
  circle(20, 10, 4);
  const int32_t last = circle(30, 10, 4);
  std::vector<int32_t> ops;
  int32_t stop = 0, f = first, l = last;
  {
    ScopedBlockListRecording recording;
    XJWCR(f, l, stop);
    ops = ScopedBlockListRecording::opcodes();
  }
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 313), 3);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 121), 3) << "three circles recorded";
}

TEST_F(Walkers, PointMarkersAreCrossesInsideTheView) {
  const int32_t a = test_point(10, 10), b = test_point(64, 20), c = test_point(64.5, 30);
  test_line(a, b);
  test_line(b, c);
  int32_t first = a, last = c, raster = 0;
  XJWPT(first, last, raster);
  // Two crosses of 7 + 7 - 1 pixels; the third point lies beyond the edge
  // (the second, on it, is cut by the image).
  EXPECT_EQ(at(10, 10), black());
  EXPECT_EQ(at(7, 7), black());
  EXPECT_EQ(at(13, 7), black());
  EXPECT_EQ(at(14, 14), white());
  EXPECT_EQ(at(63, 19), black());
  EXPECT_EQ(at(63, 30), white());
}

TEST_F(Walkers, ShapefilePointsAreFilledCircles) {
  fake_display_services().shapefile_type = -1;
  const int32_t a = test_point(20, 20), b = test_point(30, 30);
  test_line(a, b);
  int32_t first = a, last = a, raster = 0;
  XJWPT(first, last, raster);
  EXPECT_NE(at(20, 20), white());
  EXPECT_NE(at(23, 20), white());
  EXPECT_EQ(at(15, 15), white());
  EXPECT_GT(marked(), 60);
}

TEST_F(Walkers, ThePointBufferShowsItsLimitOnceAndThenRefuses) {
  double x = 1, y = 2, z = 3;
  int32_t count = 47995, full = -1;
  STOREP(count, x, y, z, full);
  EXPECT_EQ(count, 47996);
  EXPECT_EQ(full, 0);
  EXPECT_TRUE(fake_device_world().status_messages.empty());
  STOREP(count, x, y, z, full);
  EXPECT_EQ(count, 47997);
  EXPECT_EQ(full, 0);
  EXPECT_EQ(shared_point_buffer()[3 * 47996 + 2], 3.0);
  ASSERT_FALSE(fake_device_world().status_messages.empty());
  EXPECT_EQ(fake_device_world().status_messages.back(), "Exceeded limit :    48000");
  STOREP(count, x, y, z, full);
  EXPECT_EQ(count, 47997);
  EXPECT_EQ(full, 1);
}

}  // namespace
