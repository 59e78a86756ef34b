/*
 * Drives the drawing primitives through a small device fixture and reads the result back from the
 * front image, the bitmaps and the device's own state. The default view is 64 x 48 pixels; drawing
 * calls count y upwards while QImage rows count downwards, so target y lands on row 47 - y.
 * Drawing state such as pen mode, viewport records, the no-draw flag and the clip region is shared
 * by the calls, so tests put back what they change before going on. Polylines are buffered and
 * appear when the buffer fills or flush_drawing runs, which is why many checks flush first.
 */
#include <vector>

#include "graphics/device.h"
#include "graphics/fill_patterns.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/string_slots.h"
#include "runtime/testing/trace_capture.h"

namespace {

// These wrappers take their arguments by value, so the tests can pass literals and computed
// values.
void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { draw_line(x1, y1, x2, y2); }
void move(int32_t x, int32_t y) { polyline_move(x, y); }
void draw(int32_t x, int32_t y) { polyline_draw(x, y); }
void pen_mode(int32_t m) { set_pen_mode(m); }
void line_style(int32_t s) { set_line_style(s); }
// The point count comes from x alone, so y must hold at least as many values. Taking the vectors
// by value gives the call modifiable arrays of its own even when a test passes a braced list.
void fill(std::vector<int32_t> x, std::vector<int32_t> y, int32_t code, int32_t outline = 0) {
  int32_t n = static_cast<int32_t>(x.size());
  fill_polygon(n, x.data(), y.data(), code, outline);
}
// QImage::copy makes a deep copy, so later drawing into the front image cannot change the
// snapshot.
QImage view_copy() { return graphics_device.front.copy(); }

}  // namespace

using Primitives = DeviceTest;

TEST_F(Primitives, TargetPixelsMapWithYUpAndThePrintRecordNegatesY) {
  int32_t x = 0, y = 0;
  draw_pixel(x, y);
  // The mask drops the alpha byte, leaving plain 0xRRGGBB for the comparison.
  EXPECT_EQ(graphics_device.front.pixel(0, 47) & 0xffffff, black());
  x = 5, y = 10;
  draw_pixel(x, y);
  EXPECT_EQ(graphics_device.front.pixel(5, 37) & 0xffffff, black());
  // The print run's record (left 0, top 1, height 0) gives device y = -y.
  const ViewportRecord saved = viewport_table[1];
  // The numbers fit top + height - 1 - y: here 1 + 0 - 1 - 25 = -25, and for the 48-high view 0 +
  // 48 - 1 - 10 = 37 as above.
  viewport_table[1] = {0, 1, 100, 0};
  EXPECT_EQ(to_device_y(25), -25);
  EXPECT_EQ(to_device_x(7), 7);
  // The table is global and must be put back. EXPECT lets the test run on to this line after a
  // mismatch, where a failed ASSERT would return before it.
  viewport_table[1] = saved;
}

TEST_F(Primitives, LinesIncludeTheirEndPixelInNormalMode) {
  colour(1);  // red
  line(2, 2, 10, 2);
  for (int x = 2; x <= 10; ++x) EXPECT_EQ(at(x, 2), 0xff0000u) << x;
  EXPECT_EQ(at(11, 2), white());
  EXPECT_EQ(at(1, 2), white());
}

TEST_F(Primitives, ComplementDrawingTwiceRestoresThePictureOnBothBackgrounds) {
  for (bool white_bg : {true, false}) {
    SCOPED_TRACE(white_bg ? "white" : "black");
    // The fixture has already opened a device, so it is closed before opening one with the other
    // background; the fixture's own TearDown then closes the last one.
    TearDown();
    open(white_bg);
    scribble();
    const QImage before = view_copy();
    pen_mode(2);
    // Both passes flip the same pixels the same number of times, so the flips cancel even where
    // shapes overlap within a pass.
    for (int pass = 0; pass < 2; ++pass) {
      line(3, 4, 50, 33);
      line(60, 1, 2, 40);
      move(5, 5);
      draw(40, 5);
      draw(40, 30);
      draw(5, 5);
      // The run from move and draw is still buffered here; flushing draws it within this pass,
      // while complement mode is on.
      flush_drawing();
      fill({10, 30, 20}, {10, 12, 40}, 1);
      fill({1, 8, 8, 1}, {1, 1, 3, 3}, 1);  // thin: outlined as well
      int32_t x = 20, y = 20;
      draw_pixel(x, y);  // a plain pixel: drawn the same both times
    }
    pen_mode(0);
    QImage after = view_copy();
    // The plain pixel of draw_pixel is the only lasting change.
    after.setPixel(20, 47 - 20, before.pixel(20, 47 - 20));
    EXPECT_TRUE(after == before);
  }
}

TEST_F(Primitives, APolylineRunOf20000PointsHasNoGap) {
  TearDown();
  open(true, 200, 100);
  // A snake over rows 0..99: every pixel of the 200 x 100 view once.
  for (int32_t k = 0; k < 20000; ++k) {
    int32_t row = k / 200, col = k % 200;
    // Odd rows run backwards so that consecutive points always touch: k = 199 is (199, 0) and k =
    // 200 is (199, 1). A jump back to x = 0 would draw over other pixels and could hide a gap.
    int32_t x = row % 2 == 0 ? col : 199 - col;
    if (k == 0)
      move(x, row);
    else
      draw(x, row);
    // k = 15999 adds the 16000th point, which fills the buffer. Its last point must be kept as the
    // start of the next stretch, or the line between the two stretches would be missing.
    if (k == 15999) {
      // The full buffer was drawn and the run goes on from its last point.
      EXPECT_EQ(graphics_device.point_count, 1);
      EXPECT_EQ(graphics_device.points[0], to_device_x(x));
      EXPECT_EQ(graphics_device.points[1], to_device_y(row));
    }
  }
  // The last 4000 points and the one carried over are still waiting in the buffer.
  flush_drawing();
  int32_t gaps = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) gaps += at(x, y) != black();
  EXPECT_EQ(gaps, 0);
}

TEST_F(Primitives, APolylineOfOnePointDrawsNothing) {
  const QImage before = view_copy();
  // A run needs a second point before there is a line to draw; the flush still has to empty the
  // buffer.
  move(10, 10);
  flush_drawing();
  EXPECT_EQ(graphics_device.point_count, 0);
  EXPECT_TRUE(view_copy() == before);
  // A move to the point where the run ends continues it.
  move(1, 1);
  draw(5, 1);
  // The run holds (1, 1) and (5, 1). Starting a new run here would leave a count of 1 instead of
  // 2.
  move(5, 1);
  EXPECT_EQ(graphics_device.point_count, 2);
}

TEST_F(Primitives, StyledScreenLinesDashAndDot) {
  struct Case {
    int32_t style, length;
    // The x positions expected to be black. Style 1 repeats every 6 pixels with 4 lit, so its
    // fourth dash covers 18 to 21: length 20 ends inside it and drops it, length 21 just completes
    // it. Style 2 lights every fourth pixel.
    std::vector<int> lit;
  } cases[] = {
      {1, 20, {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15}},  // a partial last dash is left out
      {1, 21, {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, 18, 19, 20, 21}},
      {1, 2, {}},  // under 3 steps: nothing
      {2, 13, {0, 4, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 100 + c.length);
    int32_t view = 1;
    clear_viewport(view);
    line_style(c.style);
    line(0, 5, c.length, 5);
    line_style(0);
    std::vector<int> lit;
    // Scanning to 39, well past the longest line, also catches pixels lit beyond the end.
    for (int x = 0; x < 40; ++x)
      if (at(x, 5) == black()) lit.push_back(x);
    EXPECT_EQ(lit, c.lit);
  }
}

TEST_F(Primitives, FillPolygonDropsRepeatsAndClampsFarPoints) {
  const QImage before = view_copy();
  // All four points are equal and collapse into one, which encloses nothing.
  fill({7, 7, 7, 7}, {9, 9, 9, 9}, 1);  // one stored point: nothing
  EXPECT_TRUE(view_copy() == before);

  // The box serves as the reference picture for the polygon with redundant points below.
  fill_box(10, 10, 30, 30, 1);
  const QImage open_list = view_copy();
  int32_t view = 1;
  clear_viewport(view);
  fill({10, 30, 30, 10, 10, 10}, {10, 10, 30, 30, 30, 10}, 1);  // a repeat and the closing point
  EXPECT_TRUE(view_copy() == open_list);

  // Far corners are clamped, not wrapped: the fill still covers the view.
  clear_viewport(view);
  // The sides are 4,000,000,000 long, more than a 32-bit signed difference can hold, so unclamped
  // arithmetic would overflow. Two opposite corners and an inner pixel stand for the whole view.
  fill({-2000000000, 2000000000, 2000000000, -2000000000}, {-2000000000, -2000000000, 2000000000, 2000000000}, 1);
  EXPECT_EQ(at(0, 0), black());
  EXPECT_EQ(at(63, 47), black());
  EXPECT_EQ(at(30, 20), black());
}

TEST_F(Primitives, PatternFillsReproduceTheirRowsBitForBit) {
  for (int32_t code = 2; code <= 11; ++code) {
    SCOPED_TRACE(code);
    int32_t view = 1;
    clear_viewport(view);
    // The box reaches past the view on all sides, so its edges stay out of the comparison.
    fill_box(-5, -5, 70, 60, code);
    const uint8_t* rows = fill_pattern_rows(code);
    int32_t wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        // The pattern is looked up by device pixel, with y downwards, so it is anchored to the
        // image's top left corner and not to the corner of the box.
        const QRgb want = pattern_bit(rows, x, y) ? white() : black();  // 1 bits: background
        wrong += (graphics_device.front.pixel(x, y) & 0xffffff) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Primitives, WipeoutSolidAndEraseFillsFollowTheBrushRules) {
  colour(1);
  fill_box(0, 0, 20, 20, 15);  // colour display: the current colour
  EXPECT_EQ(at(10, 10), 0xff0000u);
  fill_box(0, 0, 20, 20, 12);  // wipe-out on a white background: white
  EXPECT_EQ(at(10, 10), white());
  colour(1);
  fill_box(0, 0, 20, 20, 1);
  pen_mode(1);  // erase: the background
  // Only the inner box is erased, so (10, 10) turns to background while (2, 2) keeps the red of
  // the larger fill.
  fill_box(5, 5, 15, 15, 1);
  pen_mode(0);
  EXPECT_EQ(at(10, 10), white());
  EXPECT_EQ(at(2, 2), 0xff0000u);

  TearDown();
  open(false);
  colour(1);
  fill_box(0, 0, 20, 20, 1);
  fill_box(0, 0, 20, 20, 12);  // black background: black
  EXPECT_EQ(at(10, 10), black());
  int32_t bw = 1;
  toggle_colour_mode(bw);
  colour(1);
  fill_box(0, 0, 20, 20, 1);  // black-and-white display on black: white
  EXPECT_EQ(at(10, 10), white());
  // The argument is also a result: after black-and-white was set with 1, passing -1 comes back as
  // 0.
  bw = -1;
  toggle_colour_mode(bw);
  EXPECT_EQ(bw, 0);
}

TEST_F(Primitives, HighlightTurnsOnlyBackgroundPixelsYellow) {
  colour(5);  // blue
  line(0, 10, 63, 10);
  colour(1);
  // The current colour is red, yet the box comes out yellow: fill code 33 does not use the current
  // colour. The blue line crosses the box at y = 10 to show that drawn pixels survive.
  fill_box(5, 5, 30, 20, 33);
  EXPECT_EQ(at(10, 8), 0xffff00u);
  EXPECT_EQ(at(10, 10), 0x0000ffu);  // the line stays
  EXPECT_EQ(at(40, 8), white());     // outside the box
}

TEST_F(Primitives, BlockCopiesAreCutToTheDestinationLessTwo) {
  int32_t target = 10;
  select_target(target);
  int32_t view = 10;
  clear_viewport(view);
  colour(1);
  fill_box(-1, -1, 64, 48, 1);  // the whole bitmap red
  target = 1;
  select_target(target);
  // Asking for the full 64 x 48 copies 62 x 46, so columns 0 to 61 and rows 0 to 45 turn red and
  // the next ones stay white.
  int32_t op = 0, w = 64, h = 48, s = 10, sx = 0, sy = 0, d = 1, dx = 0, dy = 0;
  blit_viewport(op, w, h, s, sx, sy, d, dx, dy);
  EXPECT_EQ(at(61, 0), 0xff0000u);
  EXPECT_EQ(at(62, 0), white());
  EXPECT_EQ(at(0, 45), 0xff0000u);
  EXPECT_EQ(at(0, 46), white());
  // Operation 6 from the view clears the block to the background.
  op = 6, s = 1, w = 10, h = 10;
  blit_viewport(op, w, h, s, sx, sy, d, dx, dy);
  EXPECT_EQ(at(5, 5), white());
  EXPECT_EQ(at(15, 5), 0xff0000u);
}

TEST_F(Primitives, TheNoDrawGuardBlocksExactlyTheListedFunctions) {
  colour(1);
  int32_t on = 1;
  set_no_draw(on);
  const QImage before = view_copy();
  line(0, 0, 30, 30);
  int32_t x1 = 1, y1 = 1, x2 = 9, y2 = 9;
  draw_rect(x1, y1, x2, y2);
  draw_pixel(x1, y1);
  move(0, 5);
  draw(30, 5);
  flush_drawing();
  fill_box(0, 0, 10, 10, 1);
  int32_t view = 1;
  clear_viewport(view);
  // The guard covers the pen settings as well as the drawing: mode, style and width must keep
  // their defaults below.
  pen_mode(2);
  line_style(1);
  int32_t width = 3;
  set_line_width(width);
  EXPECT_TRUE(view_copy() == before);
  EXPECT_EQ(graphics_device.pen_mode, 0);
  EXPECT_EQ(graphics_device.line_style, 0);
  EXPECT_EQ(graphics_device.pen_width, 1);
  // The ellipse is not guarded.
  x1 = 10, y1 = 10, x2 = 30, y2 = 30;
  draw_ellipse(x1, y1, x2, y2);
  // The centre is red, so the ellipse is filled and not just outlined.
  EXPECT_EQ(at(20, 20), 0xff0000u);
  on = 0;
  set_no_draw(on);
}

TEST_F(Primitives, ClipRegionsLimitDrawingAndHoldTheTarget) {
  // With poly 0 the region is the rectangle given by the four coordinates; a later test passes 1
  // to take it from the polygon buffer.
  int32_t poly = 0, x1 = 10, y1 = 10, x2 = 20, y2 = 20;
  set_clip_region(poly, x1, y1, x2, y2);
  line(0, 15, 63, 15);
  EXPECT_EQ(at(15, 15), black());
  EXPECT_EQ(at(5, 15), white());
  EXPECT_EQ(at(25, 15), white());
  int32_t target = 10;
  select_target(target);  // ignored while a clip is active
  EXPECT_EQ(current_viewport, 1);
  clear_clip_region();
  line(0, 16, 63, 16);
  EXPECT_EQ(at(5, 16), black());
  // The same call that was ignored above takes effect once the clip is gone.
  select_target(target);
  EXPECT_EQ(current_viewport, 10);
}

TEST_F(Primitives, TextIsWrittenAtItsBaselineInTheContrastColour) {
  // The slot holds more text than is written: the length of 4 limits the output to the four W's.
  put_cstring(6, "WWWW and more");
  int32_t x = 5, y = 20, length = 4;
  text_out(x, y, length);
  // Baseline at device y = 47 - 20 - 2 = 25: ink above it, none far below.
  int32_t above = 0, far_below = 0, right = 0;
  for (int dy = 0; dy < 48; ++dy)
    for (int dx = 0; dx < 64; ++dx) {
      const bool ink = (graphics_device.front.pixel(dx, dy) & 0xffffff) == black();
      if (!ink) continue;
      if (dy <= 25 && dx >= 5) ++above;
      // Rows 26 to 29, just under the baseline, are tolerated; ink further down is an error.
      if (dy > 29) ++far_below;
      if (dx < 5) ++right;
    }
  EXPECT_GT(above, 10);
  EXPECT_EQ(far_below, 0);
  EXPECT_EQ(right, 0);
}

TEST_F(Primitives, ViewportRectsAreRelativeToTheView) {
  ViewportRecord saved = viewport_table[5];
  viewport_table[5] = {10, 4, 20, 30};
  int32_t target = 5, x, y, w, h;
  get_viewport_rect(target, x, y, w, h);
  EXPECT_EQ(x, 10);
  // The record's lower edge is at 4 + 30 = 34 from the top; less the view height of 48 this gives
  // -14.
  EXPECT_EQ(y, 34 - 48);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 30);
  viewport_table[5] = saved;
}

TEST_F(Primitives, PolygonClipRegionsComeFromThePolygonCode) {
  // Two nested squares with the alternate rule: a frame.
  DevicePolygonBuffer buffer = device_polygon_buffer();
  // Each square is a flat list of x, y pairs. Under the alternate rule a point inside both squares
  // counts as outside, which makes the inner square a hole.
  const int32_t squares[2][8] = {{10, 10, 40, 10, 40, 40, 10, 40}, {20, 20, 30, 20, 30, 30, 20, 30}};
  int32_t k = 0;
  for (const auto& sq : squares)
    for (int i = 0; i < 8; ++i) buffer.points[k++] = sq[i];
  *buffer.point_count = 8;
  buffer.polygon_counts[0] = buffer.polygon_counts[1] = 4;
  *buffer.polygon_count = 2;
  int32_t poly = 1, unused = 0;
  set_clip_region(poly, unused, unused, unused, unused);
  // Making the region uses up the buffered points, so they cannot leak into the next polyline or
  // fill.
  EXPECT_EQ(graphics_device.point_count, 0);
  colour(1);
  // The fill overshoots the view on every side, so the clip region alone decides which pixels turn
  // red.
  fill({-5, 70, 70, -5}, {-5, -5, 60, 60}, 1);
  clear_clip_region();
  const QImage& f = graphics_device.front;
  EXPECT_EQ(f.pixel(15, 15) & 0xffffff, 0xff0000u);  // in the frame
  EXPECT_EQ(f.pixel(25, 25) & 0xffffff, white());    // the hole
  EXPECT_EQ(f.pixel(5, 5) & 0xffffff, white());      // outside
}

TEST_F(Primitives, TheSecondBitmapIsATargetOfItsOwn) {
  int32_t code = 100;  // the second bitmap cleared to black
  clear_viewport(code);
  EXPECT_EQ(graphics_device.second_bitmap.pixel(3, 3) & 0xffffff, black());
  int32_t target = 12;
  select_target(target);
  // Target 12 reports the same number, 10, as the background bitmap does, so current_viewport
  // cannot tell them apart. The pixel checks on both bitmaps below do.
  EXPECT_EQ(current_viewport, 10);
  colour(2);
  line(0, 0, 10, 0);
  flush_drawing();
  EXPECT_EQ(graphics_device.second_bitmap.pixel(5, 47) & 0xffffff, 0xffff00u);
  EXPECT_EQ(graphics_device.background_bitmap.pixel(5, 47) & 0xffffff, white());
  EXPECT_EQ(at(5, 0), white());  // not on the view
  target = 11;
  select_target(target);
  EXPECT_EQ(current_viewport, 1);
}

TEST_F(Primitives, FarLinesLightTheSamePixelsAsTheirWholeWalk) {
  // Lines reaching far outside the view: the visible part is walked alone
  // and must light exactly the pixels the whole walk would.
  struct Case {
    // 64-bit values are needed for the reference walk: 2 * i * |d| reaches about 8e12 for these
    // lines.
    int64_t x1, y1, x2, y2;
  } cases[] = {{-1000000, 3, 1000000, 40}, {-50, -700000, 60, 900000}, {2000000, 47, -30, 0}, {10, 10, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    int32_t view = 1;
    clear_viewport(view);
    // Device coordinates are target coordinates flipped; walk in device pixels.
    const int64_t dx1 = c.x1, dy1 = 47 - c.y1, dx2 = c.x2, dy2 = 47 - c.y2;
    // This calls the screen layer directly with device coordinates, where the end pixel is left
    // out, unlike draw_line.
    graphics_device.screen.line(static_cast<int32_t>(dx1), static_cast<int32_t>(dy1), static_cast<int32_t>(dx2),
                                static_cast<int32_t>(dy2));
    const int64_t adx = std::llabs(dx2 - dx1), ady = std::llabs(dy2 - dy1), n = std::max(adx, ady);
    QImage want(graphics_device.front.size(), QImage::Format_RGB32);
    want.fill(Qt::white);
    // Every step of the walk whose pixel lies in the view (the last left out).
    const bool x_major = adx >= ady;
    const int64_t major0 = x_major ? dx1 : dy1, dir = (x_major ? dx2 >= dx1 : dy2 >= dy1) ? 1 : -1;
    for (int64_t p = 0; p < (x_major ? 64 : 48); ++p) {
      // Turns a visible column or row into its step number on the whole line, so only 64 or 48
      // steps are computed instead of millions. In the first case column 0 is step 1,000,000 of
      // 2,000,000.
      const int64_t i = (p - major0) * dir;
      // This also covers the line of a single point: n is 0, so every step is skipped before the
      // division by 2 * n.
      if (i < 0 || i >= n) continue;
      auto offset = [&](int64_t d) {
        // Rounds i * |d| / n to the nearest pixel, halves away from the start. In the first case y
        // goes from 44 to 7: at step 1,000,000 the offset 18.5 becomes 19, giving y = 25.
        const int64_t a = (2 * i * std::llabs(d) + n) / (2 * n);
        return d < 0 ? -a : a;
      };
      const int64_t x = dx1 + offset(dx2 - dx1), y = dy1 + offset(dy2 - dy1);
      if (x >= 0 && x < 64 && y >= 0 && y < 48) want.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(0, 0, 0));
    }
    int32_t wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) wrong += (graphics_device.front.pixel(x, y) != want.pixel(x, y));
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Primitives, ImageOutputScalesLineWidthsAndKeepsItsLeast) {
  fake_device_world().print.line_width_factor = 2.0;
  fake_device_world().image.min_width = 3;
  int32_t w = 4;
  // Neither the factor of 2.0 nor the least width of 3 applies on screen, so 4 stays 4.
  set_line_width(w);  // on screen: as asked
  EXPECT_EQ(graphics_device.pen_width, 4);
  graphics_device.image_output = 1;
  w = 5;
  set_line_width(w);
  // Image output scales the width: 5 * 2.0 = 10.
  EXPECT_EQ(graphics_device.pen_width, 10);
  fake_device_world().print.line_width_factor = 1.0;
  w = 1;
  set_line_width(w);
  // 1 * 1.0 = 1 is below the least width and is raised to 3.
  EXPECT_EQ(graphics_device.pen_width, 3);
  graphics_device.image_output = 0;
  w = 0;
  set_line_width(w);
  // Back on screen, a width of 0 is raised to 1, not to the image minimum of 3.
  EXPECT_EQ(graphics_device.pen_width, 1);
}
