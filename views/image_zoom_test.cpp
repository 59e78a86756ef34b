// The zooms of the image render: the drawing, or the display range kept
// before, fitted inside the image margins.
#include <gtest/gtest.h>

#include <cmath>

#include "display/upcalls.h"
#include "graphics/device.h"
#include "views/testing/view_fixture.h"
#include "views/view_commands.h"

namespace {

using ImageZoom = ViewTest;

TEST_F(ImageZoom, TheWholeDrawingFitsInsideTheMargins) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 10.0));
  // Set beforehand so that the check at the end shows the zoom clearing it.
  XJZPAR.no_margin = 1;
  double mx = 0.1, my = 0.2;
  ZOOM_ALL_IMAGE(mx, my);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  pixel_of(0.0, 0.0, x0, y0);
  pixel_of(100.0, 10.0, x1, y1);
  // A margin of 0.1 on each side of a 200 pixel width leaves 20 to 180, so 100 units span 160
  // pixels. At that scale of 1.6 the 10 units of height take 16 pixels, well within the usable 60,
  // so the width decides the scale.
  EXPECT_NEAR(x0, 20.0, 1e-6);
  EXPECT_NEAR(x1 - x0, 160.0, 1e-6);
  EXPECT_NEAR((y0 + y1) / 2, 20.0 + 60.0 / 2, 1e-6);  // centred in the usable height
  EXPECT_EQ(XJZPAR.image_zoom, 0);
  EXPECT_EQ(XJZPAR.no_margin, 0);
  EXPECT_EQ(graphics_device.image_output, 0);
}

TEST_F(ImageZoom, TheDisplayRangeKeptBeforeIsFittedAgain) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  mode(-1);
  double left = 0, bottom = 0, right = 0, top = 0;
  int32_t ix = 0, iy = 0, w = kWidth, h = kHeight;
  // Turns the window's two opposite pixel corners into drawing coordinates, the range that the
  // later zoom has to bring back.
  ZCNIXY(ix, iy, left, bottom);
  ZCNIXY(w, h, right, top);
  GET_STO_DISPLAY_RANGE();
  double mx = 0.0, my = 0.0;
  ZOOM_DISPLAY(mx, my);
  double px = 0, py = 0;
  pixel_of(left, bottom, px, py);
  // With no margins the kept corners must land on the window's edges again, to within half a
  // pixel.
  EXPECT_NEAR(px, 0.0, 0.5);
  pixel_of(right, top, px, py);
  EXPECT_NEAR(px, kWidth, 0.5);
  EXPECT_EQ(XJCONT.range_box_on, 0);  // the range setting is given back
  // The range box holds each axis as low then high, while bottom and top come from pixel rows and
  // may be in either order.
  const double kept[4] = {left, right, std::min(bottom, top), std::max(bottom, top)};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(XJCONT.range_box[i], kept[i]) << "the display range stays the zoom range";
  EXPECT_EQ(IQGLVL(), 3) << "the render's zoom is one more level";
}

TEST_F(ImageZoom, TheBackgroundColourSwitchesTheView) {
  const int32_t kept = graphics_device.white_background;
  int32_t white = 0xFFFFFF, black = 0, mode_word = 0;
  // Going to black first makes the next call a real change, whatever background the test started
  // with.
  SET_BACKGROUND_COL(black, mode_word);
  EXPECT_EQ(graphics_device.white_background, 0);
  SET_BACKGROUND_COL(white, mode_word);
  EXPECT_EQ(graphics_device.white_background, 1);
  SET_BACKGROUND_COL(white, mode_word);  // already white: stays
  EXPECT_EQ(graphics_device.white_background, 1);
  // The device is shared with other tests. It is white at this point, so only a black start needs
  // putting back.
  if (kept == 0) SET_BACKGROUND_COL(black, mode_word);
}

}  // namespace
