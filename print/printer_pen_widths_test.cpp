// The pen widths of a print or an image render in the device's dots from
// the line weights, swapped in once and back; the display scale kept and put
// back with the segment clipper's window.
#include <vector>

#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/line_widths.h"
#include "graphics/upcalls.h"
#include "print/testing/print_engine_fixture.h"
#include "runtime/clip.h"
#include "text/line_weights.h"
#include "views/upcalls.h"

namespace {

class PrinterPenWidths : public PrintEngineTest {
 protected:
  void SetUp() override {
    PrintEngineTest::SetUp();
    std::copy(line_width_pixels, line_width_pixels + kLineWidthIndexes, kept_widths_);
    for (int32_t i = 0; i < kLineWidthIndexes; ++i) line_width_pixels[i] = 100 + i;
    XJLWID.printer_widths_set = 0;
  }
  void TearDown() override {
    std::copy(kept_widths_, kept_widths_ + kLineWidthIndexes, line_width_pixels);
    XJLWID.printer_widths_set = 0;
    graphics_device.image_output = 0;
    PrintEngineTest::TearDown();
  }
  int32_t kept_widths_[kLineWidthIndexes] = {};
};

TEST_F(PrinterPenWidths, WeightsInMillimetresBecomeDots) {
  struct Case {
    const char* what;
    int32_t dpi;
    bool image;
    std::vector<std::pair<int32_t, int32_t>> widths;  // thickness index, dots
  };
  const Case cases[] = {
      {"printer at 600 dpi", 600, false, {{0, 1}, {1, 1}, {7, 6}, {23, 50}}},
      {"printer at 72 dpi", 72, false, {{0, 1}, {7, 1}, {11, 1}, {17, 3}}},
      {"image at 600 dpi", 600, true, {{0, 1}, {1, 1}, {7, 6}, {23, 50}}},
      {"image at 72 dpi", 72, true, {{11, 1}, {17, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.image) {
      int32_t dpi = c.dpi;
      STORE_DISPLAY_SCALE(dpi);
      graphics_device.image_output = 1;
      XJPRNT.mm_per_printer_dot = 1.0;  // not the one that counts
    } else {
      XJPRNT.printer_open = 1;
      XJPRNT.mm_per_printer_dot = double(25.4f) / c.dpi;
      XJPRNT.mm_per_image_dot = 1.0;
    }
    SET_PRN_LNWIDS();
    for (auto [index, dots] : c.widths) EXPECT_EQ(line_width_pixels[index], dots) << index;
    for (int32_t i = 24; i < kLineWidthIndexes; ++i) EXPECT_EQ(line_width_pixels[i], 100 + i) << "kept " << i;
    RESTORE_LINE_WIDTHS();
    for (int32_t i = 0; i < kLineWidthIndexes; ++i) EXPECT_EQ(line_width_pixels[i], 100 + i) << "back " << i;
    XJPRNT.printer_open = 0;
    graphics_device.image_output = 0;
  }
}

// A second swap changes nothing, so the screen widths put back are those
// of the first; without a print or an image render nothing is swapped, and
// a swap back without a swap leaves the widths alone.
TEST_F(PrinterPenWidths, OneSwapAtATime) {
  SET_PRN_LNWIDS();
  EXPECT_EQ(line_width_pixels[7], 107) << "neither printing nor rendering";
  RESTORE_LINE_WIDTHS();
  EXPECT_EQ(line_width_pixels[7], 107);
  XJPRNT.printer_open = 1;
  XJPRNT.mm_per_printer_dot = double(25.4f) / 600;
  SET_PRN_LNWIDS();
  ASSERT_EQ(line_width_pixels[7], 6);
  XJPRNT.mm_per_printer_dot = double(25.4f) / 72;
  SET_PRN_LNWIDS();
  EXPECT_EQ(line_width_pixels[7], 6) << "the second swap changes nothing";
  RESTORE_LINE_WIDTHS();
  EXPECT_EQ(line_width_pixels[7], 107) << "the screen's width, not the device's";
}

// The display scale and origin are kept and put back; keeping them for a
// print (resolution 0) leaves the image's dot size alone; putting them back
// also gives the segment clipper the view's clip window again.
TEST_F(PrinterPenWidths, TheDisplayScaleIsKeptAndPutBack) {
  XJGSCA.SX = 2.0, XJGSCA.SY = 3.0, XJGSCA.X0 = 10.0, XJGSCA.Y0 = 20.0;
  int32_t dpi = 300;
  STORE_DISPLAY_SCALE(dpi);
  EXPECT_DOUBLE_EQ(XJPRNT.mm_per_image_dot, double(25.4f) / 300);
  XJGSCA.SX = 5.0;
  dpi = 0;
  STORE_DISPLAY_SCALE(dpi);
  EXPECT_DOUBLE_EQ(XJPRNT.mm_per_image_dot, double(25.4f) / 300) << "kept";
  XJGSCA.SX = 7.0, XJGSCA.SY = 8.0, XJGSCA.X0 = -1.0, XJGSCA.Y0 = -2.0;
  const XjClpxBlock kept_clip = XJCLPX;
  XJCLPX.XMINP = 0.0, XJCLPX.YMINP = 0.0, XJCLPX.XMAXP = 99.0, XJCLPX.YMAXP = 49.0;
  RESTORE_DISPLAY_SCALE();
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 5.0);
  EXPECT_DOUBLE_EQ(XJGSCA.SY, 3.0);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, 10.0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, 20.0);
  double x1 = -50.0, y1 = 10.0, x2 = 500.0, y2 = 10.0;
  int32_t visible = 0;
  clip_segment(x1, y1, x2, y2, visible);
  EXPECT_EQ(visible, 1);
  EXPECT_DOUBLE_EQ(x1, 0.0);
  EXPECT_DOUBLE_EQ(x2, 99.0);
  XJCLPX = kept_clip;
}

}  // namespace
