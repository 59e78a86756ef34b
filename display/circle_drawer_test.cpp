#include "display/circle_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/curve_create.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "display/fakes/display_services_fakes.h"
#include "geometry/shared_constants.h"
#include "graphics/direct_draws.h"
#include "runtime/clip.h"
#include "text/testing/pipeline_fixture.h"

namespace {

struct Hit {
  double x, y;
};

std::vector<Hit> crossings(std::vector<double> fence, double x1, double y1, double x2, double y2,
                           int32_t capacity = 30) {
  int32_t n = static_cast<int32_t>(fence.size() / 3), count = -1;
  std::vector<double> hits(2 * 30, -1.0);
  INTSC0(n, fence.data(), x1, y1, x2, y2, hits.data(), capacity, count);
  std::vector<Hit> out;
  for (int32_t i = 0; i < count; ++i) out.push_back({hits[2 * i], hits[2 * i + 1]});
  EXPECT_EQ(hits[2 * count], -1.0) << "nothing written behind the hits";
  return out;
}

// The rectangle 0..10 x 0..10, closed.
const std::vector<double> kSquare = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0};

TEST(FenceCrossings, ThroughARectangleNearestFirst) {
  std::vector<Hit> hits = crossings(kSquare, 15, 5, -5, 5);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_DOUBLE_EQ(hits[0].x, 10.0);
  EXPECT_DOUBLE_EQ(hits[1].x, 0.0);
  EXPECT_DOUBLE_EQ(hits[0].y, 5.0);
}

TEST(FenceCrossings, VerticesEdgesAndSegmentEndsGiveNone) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
  };
  for (const Case& c : {Case{"through two vertices", -5, -5, 15, 15}, Case{"along an edge", -5, 0, 15, 0},
                        Case{"ending on an edge", 5, 5, 10, 5}, Case{"starting on an edge", 10, 5, 20, 5},
                        Case{"wholly inside", 2, 2, 8, 8}, Case{"wholly beside", 20, 0, 30, 10}}) {
    EXPECT_TRUE(crossings(kSquare, c.x1, c.y1, c.x2, c.y2).empty()) << c.what;
  }
  EXPECT_TRUE(crossings({0, 0, 0}, -5, 0, 5, 0).empty()) << "one vertex";
}

TEST(FenceCrossings, NeverWritesPastTheCallersTable) {
  // A zigzag fence crossed ten times.
  std::vector<double> fence;
  for (int32_t i = 0; i <= 10; ++i) {
    fence.push_back(i);
    fence.push_back(i % 2 == 0 ? -1.0 : 1.0);
    fence.push_back(0.0);
  }
  EXPECT_EQ(crossings(fence, -1, 0, 11, 0).size(), 10u);
  std::vector<Hit> three = crossings(fence, -1, 0, 11, 0, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_NEAR(three[2].x, 2.5, 1e-12);
}

TEST(ChordCounts, FollowTheLengthTheSweepAndTheOutput) {
  const double full = 6.283185307179586, degree = 0.017453292519943;
  struct Case {
    const char* what;
    double sweep, rmax;
    int32_t code;
    bool printing, converting, importing;
    int32_t chords;
  };
  for (const Case& c : {
           Case{"short circle", full, 1.0, 0, false, false, false, 25},
           // Printed: chords within a quarter of a dot of the curve, at least
           // an octagon.
           Case{"short circle printed", full, 1.0, 0, true, false, false, 8},
           Case{"long circle", full, 10000.0 / full, 0, false, false, false, 678},
           Case{"long circle printed", full, 10000.0 / full, 0, true, false, false, 178},
           Case{"very long circle printed", full, 1.0e7, 0, true, false, false, 3601},
           Case{"one-degree arc", degree, 1000.0, 0, false, false, false, 24},
           Case{"segment code 10", full, 1000.0, 10, false, false, false, 24},
           Case{"segment code 100", full, 10000.0 / full, 100, false, false, false, 678},
           Case{"count at 161", full, 161.0 / full, 0, false, false, false, 43},
           Case{"count at 160", full, 160.0 / full, 0, false, false, false, 53},
           Case{"conversion is not compressed", full, 200.0 / full, 0, false, true, false, 200},
           Case{"import conversion of a small circle", full, 1.0, 0, false, false, true, 48},
       }) {
    EXPECT_EQ(circle_chord_count(c.sweep, c.rmax, c.code, 1.0, 1.0, c.sweep == full, c.printing, c.converting,
                                 c.importing),
              c.chords)
        << c.what;
  }
}

class CircleDrawer : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    views_fake_tolerance = 1.0;
    inside_window_flag() = 1;
    circle_draw_modes = CircleDrawModes{};
    fake_display_services() = FakeDisplayServices{};
  }
  void TearDown() override {
    inside_window_flag() = 0;
    circle_draw_modes = CircleDrawModes{};
    PipelineTest::TearDown();
  }
  static void unset_extents(int32_t n) {
    GSTCIR(n);
    set_unset_extents(XJCIRC.rec, circle_word::kExtents);
    PSTCIR(n);
  }
  static std::vector<Segment> drawn(int32_t n, int32_t reverse = 0) {
    return draws([&] { XJWCA0(n, reverse); });
  }
};

TEST_F(CircleDrawer, AFullCircleIsClosedOfItsChords) {
  int32_t n = circle(20, 20, 5);
  unset_extents(n);
  std::vector<Segment> s = drawn(n);
  ASSERT_EQ(s.size(), 25u);
  EXPECT_NEAR(s.front().x1, 25.0, 1e-9);
  EXPECT_NEAR(s.back().x2, 25.0, 1e-9);
  EXPECT_NEAR(s.back().y2, 20.0, 1e-9);
  for (const Segment& seg : s) EXPECT_NEAR(std::hypot(seg.x2 - 20, seg.y2 - 20), 5.0, 1e-9);
  // Its extents were unset: the import's builder made them the square about
  // it, and they are stored.
  ASSERT_EQ(fake_display_services().circle_extents.size(), 1u);
  EXPECT_EQ(fake_display_services().circle_extents[0], (std::array<double, 3>{20.0, 20.0, 5.0}));
  GSTCIR(n);
  EXPECT_DOUBLE_EQ(XJCIRC.rec.dbl(circle_word::kExtents), 25.0);
  EXPECT_DOUBLE_EQ(XJCIRC.rec.dbl(circle_word::kExtents + 2), 15.0);
  // Set now, they are not built again.
  drawn(n);
  EXPECT_EQ(fake_display_services().circle_extents.size(), 1u);
}

// The sine and cosine of a chord step are kept for the last few steps: a
// curve's chord ends are the same, bit for bit, whether its step is worked
// out afresh (its first draw: no other test draws these sweeps), was kept
// from the curve before, or from a few curves before, or was dropped for the
// steps of others drawn since.
TEST_F(CircleDrawer, ChordEndsAreTheSameWhateverWasDrawnBefore) {
  std::vector<int32_t> curves;
  for (double end : {0.513, 1.027, 1.541, 2.053, 2.567, 3.079}) curves.push_back(circle(40, 30, 6, 0, end));
  std::vector<std::vector<Segment>> first;
  for (int32_t n : curves) first.push_back(drawn(n));
  const auto same = [](const std::vector<Segment>& a, const std::vector<Segment>& b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(&a[i], &b[i], sizeof(Segment)) != 0) return false;
    return true;
  };
  // Again in turn, each twice running, and back and forth.
  const size_t order[] = {0, 1, 2, 3, 4, 5, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 3, 1, 5, 3, 1, 0, 2, 0, 4};
  for (size_t k : order) EXPECT_TRUE(same(drawn(curves[k]), first[k])) << "curve " << k;
}

// Segment code -1: the whole circle is one ellipse outline of the device, in
// the circle's pen at its own width in pixels (3 units at one pixel per unit),
// without chords, its arc and line type unused; not while a rubber band shows.
TEST_F(CircleDrawer, ThickOutlineIsOneDeviceEllipseOfTheRecordsWidth) {
  int32_t n = circle(32, 24, 15, 0, 1.0);  // an arc: the outline is the whole circle all the same
  GSTCIR(n);
  XJCIRC.rec.word(circle_word::kSegments) = 0xffff;
  XJCIRC.rec.set_dbl(circle_word::kSpareLength, 3.0);
  PSTCIR(n);
  const auto inked = [](int32_t x, int32_t y) { return at(x, y) != white(); };
  const auto inked_in = [&](int32_t x0, int32_t x1, int32_t y) {
    int32_t count = 0;
    for (int32_t x = x0; x < x1; ++x) count += inked(x, y) ? 1 : 0;
    return count;
  };
  XJFCIR.IFASKD = 1;
  EXPECT_TRUE(drawn(n).empty());
  EXPECT_EQ(inked_in(0, 64, 24) + inked_in(0, 64, 9) + inked_in(0, 64, 39), 0) << "nothing while a rubber band shows";
  XJFCIR.IFASKD = 0;
  EXPECT_TRUE(drawn(n).empty()) << "no chords";
  // Across the middle row: the ring on both sides, 3 pixels thick, nothing
  // inside it or outside.
  EXPECT_EQ(inked_in(0, 32, 24), 3);
  EXPECT_EQ(inked_in(32, 64, 24), 3);
  EXPECT_TRUE(inked(17, 24) && inked(47, 24)) << "on the circle";
  EXPECT_TRUE(inked(32, 9) && inked(32, 39)) << "top and bottom too: the whole circle";
  EXPECT_EQ(inked_in(0, 64, 5) + inked_in(0, 64, 43), 0) << "nothing beyond it";
}

// A damaged drawing's outline width may be no number or beyond any pen: the
// outline is drawn with the thinnest pen, never converted from a value that
// no pen width can hold.
TEST_F(CircleDrawer, AThickOutlineOfNoNumberOrBeyondAnyPenStillDraws) {
  const struct {
    const char* what;
    double width;
    int32_t inked_across;  // pixels of the middle row
  } cases[] = {
      {"no number: the thinnest pen", std::nan(""), 2},
      {"below nothing: the thinnest pen", -3.0, 2},
      {"beyond any pen: the thinnest pen", 1e300, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t view = 1;
    clear_viewport(view);
    int32_t n = circle(32, 24, 15);
    GSTCIR(n);
    XJCIRC.rec.word(circle_word::kSegments) = 0xffff;
    XJCIRC.rec.set_dbl(circle_word::kSpareLength, c.width);
    PSTCIR(n);
    EXPECT_TRUE(drawn(n).empty());
    int32_t inked = 0;
    for (int32_t x = 0; x < 64; ++x) inked += at(x, 24) != white() ? 1 : 0;
    EXPECT_EQ(inked, c.inked_across);
  }
}

// A circle, arc or ellipse whose centre, end point or axis ratio is no
// number (a damaged record) has no chords: nothing is drawn, where its chord
// count would have come from a sweep or radius of no number.
TEST_F(CircleDrawer, ACircleOfNoNumberDrawsNothing) {
  const double nan = std::nan("");
  const struct {
    const char* what;
    double sweep, ratio, cx, ex;
  } cases[] = {
      {"arc ending at no number", 1.0, 1.0, 0.0, nan},
      {"elliptic arc ending at no number", 1.0, 0.5, 0.0, nan},
      {"full ellipse of no ratio", kTwoPi, nan, 0.0, 10.0},
      {"full circle about no centre", kTwoPi, 1.0, nan, 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t none = 0, code = 0, reverse = 0;
    double sweep = c.sweep, ratio = c.ratio, cx = c.cx, cy = 0, cz = 0, sx = 10, sy = 0, sz = 0, ex = c.ex,
           ey = 5, ez = 0, ax = 10, ay = 0, az = 0, width = 0;
    EXPECT_TRUE(draws([&] {
                  CIRDRW(none, sweep, ratio, cx, cy, cz, sx, sy, sz, ex, ey, ez, ax, ay, az, code, width, reverse);
                }).empty());
  }
}

TEST_F(CircleDrawer, ReverseVisitsTheSamePointsBackwards) {
  const int32_t n = circle(0, 0, 10, 0, 2.0);
  unset_extents(n);
  std::vector<Segment> forward = drawn(n), backward = drawn(n, 1);
  ASSERT_EQ(forward.size(), backward.size());
  ASSERT_FALSE(forward.empty());
  EXPECT_NEAR(backward.front().x1, 10 * std::cos(2.0), 1e-9);
  EXPECT_NEAR(backward.front().y1, 10 * std::sin(2.0), 1e-9);
  const size_t k = forward.size();
  for (size_t i = 0; i < k; ++i) {
    EXPECT_NEAR(forward[i].x1, backward[k - 1 - i].x2, 1e-9);
    EXPECT_NEAR(forward[i].y1, backward[k - 1 - i].y2, 1e-9);
  }
  // The arc's extents were unset: its drawn points give them.
  int32_t m = n;
  GSTCIR(m);
  EXPECT_NEAR(XJCIRC.rec.dbl(circle_word::kExtents), 10.0, 1e-9);
  EXPECT_NEAR(XJCIRC.rec.dbl(circle_word::kExtents + 4), 10.0, 0.1);  // ymax at 90 degrees
}

TEST_F(CircleDrawer, SpiralsAndQuarterEllipses) {
  // Half a turn from radius 10 to 20: the radius runs on linearly.
  const int32_t spiral = circle(0, 0, 10, 0, M_PI, 20.0);
  std::vector<Segment> s = drawn(spiral);
  ASSERT_FALSE(s.empty());
  const Segment& middle = s[s.size() / 2 - 1];
  EXPECT_NEAR(std::hypot(middle.x2, middle.y2), 15.0, 1e-6);
  EXPECT_NEAR(s.back().x2, -20.0, 1e-6);
  // A quarter turn to radius 20: an ellipse with 10 along the start, 20 across.
  const int32_t quarter = circle(0, 0, 10, 0, M_PI / 2, 20.0);
  s = drawn(quarter);
  ASSERT_FALSE(s.empty());
  for (const Segment& seg : s) EXPECT_NEAR(seg.x2 * seg.x2 / 100 + seg.y2 * seg.y2 / 400, 1.0, 1e-9);
  EXPECT_NEAR(s.back().y2, 20.0, 1e-9);
}

// The chords of a run that goes straight to the pixels are walked, viewed and
// mapped in one loop: the same pixels and the same pen as the draws of each
// chord end in turn (the plane-extents mode draws them so), for full
// circles, arcs both ways, ellipses, spirals and quarter ellipses, below a
// pixel, across the view's edge, of more chords than a batch of pixels,
// near and beyond the pixel limits, in each view, on each target and with a
// pen that XORs its lines (the end pixels are set plainly: a pixel drawn
// twice differs from one drawn once). Where the engine clips the window's
// draws, a curve wholly inside its clip rectangle is walked in one loop too:
// with that rectangle inside the view, a chord drawn without the engine's
// cut would show beyond it.
TEST_F(CircleDrawer, ChordRunsSetThePixelsOfTheirDrawsOneByOne) {
  struct View {
    const char* what;
    int32_t target;    // output target (10: the background bitmap)
    double rotation;   // plan rotation, radians
    int32_t view_mode; // 1: a 3-D view
    bool no_clipping;  // the drawing lies within the window: the device clips
    bool fused;        // the run walks, views and maps in one loop
    int32_t rop = kRopCopyPen;
    int32_t pen_width = 1;  // an image render's least width is wider
    double clip_inset = 0.0;  // the engine's clip rectangle this far inside the view
  };
  const View views[] = {
      {"plan view on the bitmap", 10, 0.0, 0, false, true},
      {"3-D view on the bitmap", 10, 0.0, 1, false, true},
      {"window, clipping left to the device", 1, 0.0, 0, true, true},
      {"rotated plan view", 10, 0.4, 0, false, false},
      {"window clipped by the engine", 1, 0.0, 0, false, false},
      {"plan view on the bitmap, XOR pen", 10, 0.0, 0, false, true, kRopXorPen},
      {"3-D view on the bitmap, XOR pen", 10, 0.0, 1, false, true, kRopXorPen},
      {"rotated plan view, XOR pen", 10, 0.4, 0, false, false, kRopXorPen},
      {"plan view on the bitmap, wide pen", 10, 0.0, 0, false, true, kRopCopyPen, 3},
      {"3-D view on the bitmap, wide pen", 10, 0.0, 1, false, true, kRopCopyPen, 2},
      {"window clipped by the engine, wide pen", 1, 0.0, 0, false, false, kRopCopyPen, 3},
      {"plan view on the bitmap, wide XOR pen", 10, 0.0, 0, false, true, kRopXorPen, 3},
      {"window clipped by the engine inside the view", 1, 0.0, 0, false, false, kRopCopyPen, 1, 6.5},
      {"window clipped by the engine inside the view, XOR pen", 1, 0.0, 0, false, false, kRopXorPen, 1, 9.0},
      {"window clipped by the engine inside the view, wide pen", 1, 0.0, 0, false, false, kRopCopyPen, 2, 6.0},
      {"3-D view on the window clipped by the engine inside it", 1, 0.0, 1, false, false, kRopCopyPen, 1, 6.5},
      {"3-D view on the window clipped by the engine inside it, XOR pen", 1, 0.0, 1, false, false, kRopXorPen, 1, 4.0},
  };
  // centre, start, end and axis end (x, y), ratio, full, reverse, height z.
  struct Curve {
    double cx, cy, sx, sy, ex, ey, ax, ay, ratio;
    bool full;
    int32_t reverse;
    double z;
  };
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  const Curve curves[] = {
      {20.3, 10.6, 20.7, 10.6, 20.7, 10.6, 20.7, 10.6, 1.0, true, 0, 0.0},       // below a pixel
      {7.5, 7.5, 7.9, 7.5, 7.9, 7.5, 7.9, 7.5, 1.0, true, 0, 2.5},               // on pixel edges, raised
      {30, 24, 45, 24, 45, 24, 45, 24, 1.0, true, 0, 0.0},                       // a large circle
      {40, 20, 40 + 8 * c30, 20 + 8 * s30, 40 - 8 * c30, 20 - 8 * s30, 0, 0, 1.0, false, 0, 0.0},  // arc
      {40, 20, 40 + 8 * c30, 20 + 8 * s30, 40 - 8 * c30, 20 - 8 * s30, 0, 0, 1.0, false, 1, 1.0},  // reversed
      {25, 30, 31, 30, 31, 30, 25 + 12 * c30, 30 + 12 * s30, 0.5, true, 0, 0.0},  // ellipse, turned axis
      {12, 12, 17, 12, 12 - 4.5, 12 + 7.8, 0, 0, 1.0, false, 0, 0.0},             // spiral, radius 5 to 9
      {12, 30, 22, 30, 12, 50, 0, 0, 1.0, false, 1, 0.0},                        // quarter ellipse, reversed
      {60, 40, 80, 40, 80, 40, 80, 40, 1.0, true, 0, 0.0},                       // across the view's corner
      {30, 20, 30 + 3e9, 20, 30 + 3e9, 20, 30 + 3e9, 20, 1.0, true, 0, 0.0},     // beyond the pixel limits
      {40, 30, 240, 30, 240, 30, 240, 30, 1.0, true, 0, 0.0},                    // many chords, mostly outside
      {3e8, 20, 3e8 + 5, 20, 3e8 + 5, 20, 3e8 + 5, 20, 1.0, true, 0, 0.0},        // near the pixel limits
      {-60, 20, 40, 20, 40, 20, 40, 20, 1.0, true, 1, 0.5},                      // large, reaching in, reversed
      {30, 20, 43, 20, 43, 20, 43, 20, 1.0, true, 0, 0.0},  // in 3-D reaching just past the inner clip's top
  };
  // Each curve once more as a record of its own whose extents are unset: its
  // drawn points widen them, which are stored.
  std::vector<int32_t> records;
  for (size_t k = 0; k < std::size(curves); ++k) records.push_back(circle(0, 0, 1));
  for (const View& v : views)
  for (int32_t own = 0; own < 2; ++own) {
    SCOPED_TRACE(v.what);
    SCOPED_TRACE(own != 0 ? "own records, extents unset" : "no record");
    QImage picture[2];
    std::vector<double> pens[2];  // the pen after each curve, and its extents
    for (int32_t one_by_one = 0; one_by_one < 2; ++one_by_one) {
      prepare_target(v.target, v.rotation, v.view_mode);
      graphics_device.output_dc->set_rop(v.rop);
      DeviceContext& dc = *graphics_device.output_dc;
      dc.set_pen(dc.pen_colour(), v.pen_width, true);
      no_clipping_flag() = v.no_clipping ? 1 : 0;
      double clip[4] = {XJCLPX.XMINP + v.clip_inset, XJCLPX.YMINP + v.clip_inset, XJCLPX.XMAXP - v.clip_inset,
                        XJCLPX.YMAXP - v.clip_inset};
      clip_set_rect(clip[0], clip[1], clip[2], clip[3]);
      circle_draw_modes.plane_extents = one_by_one;
      DirectPixelRun run;
      EXPECT_EQ(begin_direct_draws() != 0 && run.begin(), v.fused);
      for (size_t k = 0; k < std::size(curves); ++k) {
        Curve c = curves[k];
        int32_t number = own != 0 ? records[k] : 0, code = 0;
        if (number != 0) unset_extents(number);
        double sweep = c.full ? 2.0 * M_PI : 0.0, width = 0.0;
        if (c.ratio == 1.0) {
          c.ax = c.sx;
          c.ay = c.sy;
        }
        CIRDRW(number, sweep, c.ratio, c.cx, c.cy, c.z, c.sx, c.sy, c.z, c.ex, c.ey, c.z, c.ax, c.ay, c.z, code,
               width, c.reverse);
        pens[one_by_one].insert(pens[one_by_one].end(),
                                {double(XJGSCA.IXPEN), double(XJGSCA.IYPEN), XJGSCA.XPEN, XJGSCA.YPEN});
        if (number != 0) {
          GSTCIR(number);
          for (int32_t i = 0; i < 6; ++i) pens[one_by_one].push_back(XJCIRC.rec.dbl(circle_word::kExtents + 2 * i));
          EXPECT_GT(XJCIRC.rec.dbl(circle_word::kExtents), -1e13) << "extents stored, curve " << k;
        }
      }
      flush_drawing();
      EXPECT_EQ(graphics_device.output_dc->rop(), v.rop);
      EXPECT_EQ(dc.pen_width(), v.pen_width);
      graphics_device.output_dc->set_rop(kRopCopyPen);
      dc.set_pen(dc.pen_colour(), 1, true);
      picture[one_by_one] = graphics_device.output_dc->image()->copy();
      circle_draw_modes.plane_extents = 0;
      no_clipping_flag() = 0;
      clip_set_rect(XJCLPX.XMINP, XJCLPX.YMINP, XJCLPX.XMAXP, XJCLPX.YMAXP);
      XJM11.view_mode = 0;
      rotate(0.0);
    }
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    EXPECT_EQ(pens[0], pens[1]);
  }
}

TEST_F(CircleDrawer, TinyCirclesOnScreenOnlyWhenPrinting) {
  views_fake_tolerance = 1000.0;  // radius 5 = 0.005 T
  const int32_t n = circle(20, 20, 5);
  EXPECT_TRUE(drawn(n).empty());
  g_print_running = 1;
  EXPECT_EQ(drawn(n).size(), 10u) << "chords within a quarter of a printer dot";
  g_print_running = 0;
  // The single-circle drawer rejects below 0.2 T even while printing.
  views_fake_tolerance = 30.0;  // 0.2 T = 6
  int32_t start = 0, keep = 0;
  g_print_running = 1;
  EXPECT_TRUE(draws([&] { XJWCA2(const_cast<int32_t&>(n), start, keep); }).empty());
  g_print_running = 0;
  views_fake_tolerance = 1.0;
  EXPECT_EQ(draws([&] { XJWCA2(const_cast<int32_t&>(n), start, keep); }).size(), 25u);
}

// A printed circle or arc is cut into the fewest chords that keep within a
// quarter of a printer dot of the curve at the page's scale, and none spans
// more than an eighth of a turn: checked against the circle itself (chord
// ends on it, joined, from the arc's start to its end, each chord's sagitta
// and angle) for curves from a fraction of a dot to beyond the page. The dot
// is the printer's pixel (the kernel's pixels per drawing unit); the display
// scale unit of a print is far larger (some 180 dots of a 2400 dpi PDF), and
// taken for the dot it let printed arcs stray by a quarter of it.
TEST_F(CircleDrawer, PrintedChordsKeepWithinAQuarterDotOfTheCurve) {
  const double dot = 0.5, tolerance = 0.25 * dot, eighth = kTwoPi / 8.0;
  XJGSCA.SX = XJGSCA.SY = 1.0 / dot;          // printer pixels per drawing unit
  fake_text_services().scale_unit = 180 * dot;  // the print's display scale unit
  g_print_running = 1;
  const double cx = 100.0, cy = 50.0;
  for (double r : {0.2, 1.0, 3.0, 40.0, 700.0, 12000.0}) {
    for (double end : {-1.0, 0.4, 2.0, 5.5}) {
      const double sweep = end < 0.0 ? kTwoPi : end;
      const std::vector<Segment> s = drawn(circle(cx, cy, r, 0, end));
      const std::string what = "radius " + std::to_string(r) + " sweep " + std::to_string(sweep);
      ASSERT_FALSE(s.empty()) << what;
      const double near = 1e-9 * std::max(1.0, r);
      EXPECT_NEAR(s.front().x1, cx + r, near) << what;
      EXPECT_NEAR(s.front().y1, cy, near) << what;
      EXPECT_NEAR(s.back().x2, cx + r * std::cos(sweep), near) << what;
      EXPECT_NEAR(s.back().y2, cy + r * std::sin(sweep), near) << what;
      double turned = 0.0, worst = 0.0;
      for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
          EXPECT_EQ(s[i].x1, s[i - 1].x2) << what << " chord " << i;
          EXPECT_EQ(s[i].y1, s[i - 1].y2) << what << " chord " << i;
        }
        EXPECT_NEAR(std::hypot(s[i].x2 - cx, s[i].y2 - cy), r, near) << what << " chord " << i;
        const double half = std::min(1.0, s[i].length() / (2.0 * r));
        const double angle = 2.0 * std::asin(half), sagitta = r * (1.0 - std::cos(angle / 2.0));
        EXPECT_LE(sagitta, tolerance + 1e-12) << what << " chord " << i;
        EXPECT_LE(angle, eighth + 1e-9) << what << " chord " << i;
        turned += angle;
        worst = std::max(worst, sagitta);
      }
      EXPECT_NEAR(turned, sweep, 1e-6) << what;
      // No more chords than that: one fewer would stray further or span more.
      const size_t n = s.size();
      if (n > 1) {
        const double fewer = sweep / double(n - 1);
        EXPECT_TRUE(r * (1.0 - std::cos(fewer / 2.0)) > tolerance || fewer > eighth + 1e-9)
            << what << ": " << n << " chords, the worst " << worst << " from the curve";
      }
    }
  }
}

TEST_F(CircleDrawer, IntersectionModeCountsCrossingsAndDrawsNothing) {
  const int32_t n = circle(20, 20, 5);
  circle_draw_modes.intersection = 1;
  // The fence: a rectangle from the centre out past the circle.
  const double r[15] = {20, 18, 0, 30, 18, 0, 30, 22, 0, 20, 22, 0, 20, 18, 0};
  std::copy(r, r + 15, circle_draw_modes.rectangle);
  EXPECT_TRUE(drawn(n).empty());
  EXPECT_EQ(circle_draw_modes.hit_count, 2);
  // A fence wholly inside the circle gives none.
  const double inner[15] = {19, 19, 0, 21, 19, 0, 21, 21, 0, 19, 21, 0, 19, 19, 0};
  circle_draw_modes.fence = inner;
  circle_draw_modes.fence_count = 5;
  circle_draw_modes.hit_count = 0;
  EXPECT_TRUE(drawn(n).empty());
  EXPECT_EQ(circle_draw_modes.hit_count, 0);
}

TEST_F(CircleDrawer, ConversionLeavesPointsJoinedByLines) {
  circle(20, 20, 5);
  const int32_t lines_before = XJCONT.highest[kLine - 1];
  CIRTPL0();
  const int32_t lines = XJCONT.highest[kLine - 1] - lines_before;
  EXPECT_EQ(lines, 48);  // not compressed: the full circle's minimum
  int32_t kind = kCircle, first = 0, last = 0;
  ENTS_RANGE(kind, first, last);
  int32_t one = 1;
  GSTCIR(one);
  EXPECT_LE(XJCIRC.rec.word(circle_word::kCentre), 0) << "the circle is gone";
}

}  // namespace
