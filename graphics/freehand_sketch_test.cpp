#include "graphics/freehand_sketch.h"

#include <cmath>

#include "database/fakes/layer_services_fakes.h"
#include "graphics/cursors.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/input_events.h"
#include "graphics/testing/kernel_fixture.h"
#include "graphics/view_window.h"
#include "runtime/pixel_size.h"

namespace {

class Sketch : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    fake_input_world() = FakeInputWorld{};
    view_input = ViewInput{};
    layer_services_fake.markup_layer = 2;
    int32_t on = 1;
    set_pen_cursor(on);
  }
  void TearDown() override {
    int32_t off = 0;
    set_pen_cursor(off);
    flush_input_rings(kRingSize);
    serve_view_requests();
    KernelTest::TearDown();
  }
  // A sketch through the client points, pressed at the first and released at
  // the last; the pump then draws and adds it.
  static void sketch(const std::vector<std::pair<int32_t, int32_t>>& points) {
    view_mouse_button(1, 1, points.front().first, points.front().second, 0);
    for (const auto& p : points) view_mouse_move(p.first, p.second);
    view_mouse_button(1, 0, points.back().first, points.back().second, 0);
    serve_view_requests();
  }
  // n points around a square of the side (client pixels) from (2, 2), ending
  // gap pixels short of the start along its last side.
  static std::vector<std::pair<int32_t, int32_t>> square(int32_t n, double side, double gap) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const double length = 4 * side - gap;
    for (int32_t i = 0; i < n; ++i) {
      double d = length * i / (n - 1);
      double x, y;
      if (d < side) x = 2 + d, y = 2;
      else if (d < 2 * side) x = 2 + side, y = 2 + (d - side);
      else if (d < 3 * side) x = 2 + side - (d - 2 * side), y = 2 + side;
      else x = 2, y = 2 + side - (d - 3 * side);
      out.emplace_back(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
    }
    return out;
  }
  static const std::vector<std::pair<double, double>>& last_poly() {
    return fake_input_world().markup_polys.back();
  }
};

TEST_F(Sketch, AVertexOnlyWhenThePointerMovedMoreThanThreePixels) {
  sketch({{10, 10}, {12, 10}, {13, 13}, {14, 14}, {20, 10}, {20, 12}, {40, 30}});
  ASSERT_EQ(fake_input_world().markup_polys.size(), 1u);
  const auto& poly = last_poly();
  // (10, 10) start, (14, 14), (20, 10), (40, 30); not closed (far from the start).
  ASSERT_EQ(poly.size(), 4u);
  double x = 0, y = 0;
  int32_t ix = 14, iy = 47 - 14;
  ZCNIXY(ix, iy, x, y);
  EXPECT_EQ(poly[1], std::make_pair(x, y));
  double dx = 0, dy = 0;
  GET_PIXEL_SIZE(dx, dy);
  EXPECT_DOUBLE_EQ(fake_input_world().polyline_width, 3.0 * dx);
  EXPECT_EQ(fake_input_world().markup_drawing, 1);
  EXPECT_EQ(next_event(), 1);  // the press and release still reach the engine
  EXPECT_EQ(next_event(), 0);
  // The sketch is drawn on the view, 3 pixels wide.
  EXPECT_NE(at(14, 47 - 14), white());
  EXPECT_NE(at(20, 47 - 10), white());
  EXPECT_EQ(at(30, 47 - 10), white());
}

TEST_F(Sketch, ClosedWhenItsEndComesBackNearItsStart) {
  struct Case {
    int32_t points;
    double side, gap;  // the perimeter is 4 x side
    bool closed;
  } cases[] = {
      {10, 40, 28, true},    // 0.175 of the perimeter: within 0.2
      {10, 40, 36, false},   // 0.225
      {30, 40, 26, true},    // 0.1625: within 0.175
      {30, 40, 30, false},   // 0.1875
      {60, 150, 84, true},   // 0.14: within 0.15
      {60, 150, 96, false},  // 0.16: not within 0.15
  };
  for (const Case& c : cases) {
    open(true, 200, 200);
    fake_input_world().markup_polys.clear();
    sketch(square(c.points, c.side, c.gap));
    ASSERT_EQ(fake_input_world().markup_polys.size(), 1u);
    const auto& poly = last_poly();
    const bool closed = poly.size() > 1 && poly.back() == poly.front();
    // The vertices (less the closing copy) fall in the threshold band of the case.
    const auto band = [](size_t n) { return n >= 50 ? 2 : n >= 25 ? 1 : 0; };
    EXPECT_EQ(band(poly.size() - (closed ? 1 : 0)), band(static_cast<size_t>(c.points))) << c.points;
    EXPECT_EQ(closed, c.closed) << c.points << " " << c.gap;
  }
}

TEST_F(Sketch, ARightClickEndsThePenCursorOnlyBetweenSketches) {
  view_mouse_button(1, 1, 10, 10, 0);
  view_mouse_button(3, 1, 10, 10, 0);  // during a sketch: an ordinary right press
  EXPECT_EQ(current_cursor(), ViewCursor::Pen);
  view_mouse_button(1, 0, 30, 30, 0);
  view_mouse_button(3, 1, 30, 30, 0);  // between sketches: the pen cursor ends
  EXPECT_EQ(current_cursor(), ViewCursor::Arrow);
  serve_view_requests();
  EXPECT_EQ(fake_input_world().markup_polys.size(), 1u);  // the sketch before is still added
}

}  // namespace
