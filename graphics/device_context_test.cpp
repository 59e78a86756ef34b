#include "graphics/device_context.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

namespace {

// The pen draw's pair in one call gives the pixels of line() then
// set_pixel() of the end point, whatever the pen, raster operation and clip.
TEST(DeviceContextLines, TheLineWithItsEndPixelIsTheLineThenTheEndPixel) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int32_t width = 1;
    bool visible = true;
    int32_t rop = kRopCopyPen;
    bool clipped = false;
    QRegion clip;
  };
  const QRegion two_boxes = QRegion(0, 0, 8, 8) + QRegion(12, 12, 8, 8);
  const Case cases[] = {
      {"inside", 2, 3, 17, 9},
      {"steep, backwards", 15, 18, 4, 1},
      {"a point", 5, 5, 5, 5},
      {"end outside the image", 3, 3, 30, 12},
      {"start outside the image", -6, -2, 10, 10},
      {"wholly outside", -9, -9, -2, -4},
      {"clipped to a box", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion(4, 4, 10, 10)},
      {"end outside the clip box", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion(0, 0, 10, 10)},
      {"clipped to two boxes", 0, 0, 19, 19, 1, true, kRopCopyPen, true, two_boxes},
      {"empty clip", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion()},
      {"XOR pen", 1, 18, 18, 2, 1, true, kRopXorPen},
      {"wide pen", 2, 2, 16, 12, 3},
      {"invisible pen", 2, 2, 16, 12, 1, false},
      // Steps to a neighbouring pixel (a line of its first pixel alone).
      {"a step right", 5, 5, 6, 5},
      {"a step down", 7, 7, 7, 8},
      {"a step diagonally back", 5, 5, 4, 4},
      {"a step into the image", -1, 3, 0, 4},
      {"a step out of the image", 19, 4, 20, 4},
      {"a step out of a clip box", 7, 7, 8, 8, 1, true, kRopCopyPen, true, two_boxes},
      {"a step into a clip box", 11, 11, 12, 12, 1, true, kRopCopyPen, true, two_boxes},
      {"an XOR step", 3, 3, 4, 2, 1, true, kRopXorPen},
  };
  for (const Case& c : cases) {
    QImage a(20, 20, QImage::Format_RGB32), b(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) a.setPixel(x, y, qRgb(x * 12, y * 12, 40));
    b = a.copy();
    DeviceContext one, two;
    one.select_image(&a);
    two.select_image(&b);
    for (DeviceContext* dc : {&one, &two}) {
      dc->set_pen(qRgb(200, 10, 90), c.width, c.visible);
      dc->set_rop(c.rop);
      if (c.clipped) dc->set_clip(c.clip);
    }
    const QRgb end = qRgb(1, 250, 3);
    one.line(c.x1, c.y1, c.x2, c.y2);
    one.set_pixel(c.x2, c.y2, end);
    two.line_with_end_pixel(c.x1, c.y1, c.x2, c.y2, end);
    EXPECT_EQ(a, b) << c.what;
  }
}

}  // namespace
