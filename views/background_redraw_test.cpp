#include <gtest/gtest.h>

#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "runtime/int_stacks.h"
#include "text/line_state.h"
#include "views/testing/view_fixture.h"

namespace {

class BackgroundRedraw : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    istacks_init();
    // A horizontal line across the middle of the view, fitted.
    test_line(test_point(0.0, 0.0), test_point(100.0, 0.0));
    test_line(test_point(0.0, -20.0), test_point(0.0, 20.0));
    int32_t fit = -1;
    XJZOOM(fit);
  }
  static QImage window() { return graphics_device.front.copy(); }
  static int32_t ink(const QImage& img) {
    int32_t n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    return n;
  }
};

TEST_F(BackgroundRedraw, TheWindowChangesOnlyByTheOneCopyOfTheBitmap) {
  scribble();
  const QImage before = window();
  // With the copy held back, the redraw leaves the window exactly as it was:
  // all drawing went into the bitmap.
  int32_t hold = 1;
  hold_background(hold);
  REDRAW_BG();
  EXPECT_TRUE(window() == before) << "no intermediate picture on the window";
  hold = 0;
  hold_background(hold);
  REDRAW_BG();
  const QImage after = window();
  EXPECT_FALSE(after == before);
  EXPECT_GT(ink(after), 100) << "the drawing is shown";
  REDRAW_BG();
  EXPECT_TRUE(window() == after) << "the same picture again";
  EXPECT_EQ(XJZPAR.background_running, 0);
  EXPECT_EQ(INQ_NO_STOP(), 0);
}

TEST_F(BackgroundRedraw, TheTargetSelectedBeforeIsSelectedAgain) {
  for (int32_t target : {1, 10}) {
    SELVP(target);
    REDRAW_BG();
    EXPECT_EQ(IGETVP(), target);
    int32_t plain = 9;
    DRAW_BG_MAP_FG(plain);
    EXPECT_EQ(IGETVP(), target);
  }
}

TEST_F(BackgroundRedraw, AZoomThroughTheBitmapShowsTheNewViewOnce) {
  XJZPAR.background_redraw = 1;
  const QImage fitted = window();
  XJGSCA.X0 += 10.0;  // a shifted view, then the fit through the bitmap
  int32_t fit = -1;
  XJZOOM(fit);
  EXPECT_TRUE(window() == fitted) << "the same fit, drawn off screen and copied";
}

TEST_F(BackgroundRedraw, TheRedrawBracketKeepsTheAttributesOfNewEntities) {
  XJCML.pen = 5;
  XJCML.ltype = 3;
  XJCML.thick = 7;
  PUSH_B4_DRAW();
  XJCML.pen = 1;
  XJCML.ltype = 0;
  XJCML.thick = 0;
  POP_AFT_DRAW();
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(XJCML.ltype, 3);
  EXPECT_EQ(XJCML.thick, 7);
  REDRAW_BG();  // a whole redraw sets attributes entity by entity
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(XJCML.ltype, 3);
  EXPECT_EQ(XJCML.thick, 7);
}

}  // namespace
