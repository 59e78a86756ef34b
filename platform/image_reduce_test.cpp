#include "platform/image_reduce.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/imaging.h"

namespace {

constexpr int kSide = 96;
constexpr QRgb kCanvas = 0xff0000ff;  // what lies around the painted picture

using Pixel = std::pair<int, int>;  // x, y

// The one-pixel lines of the picture: a row, a column and a diagonal one
// pixel off the main one, none of them on the pixels that picking the middle
// pixel of a 3, 4 or 8 pixel block would take.
std::vector<Pixel> line_pixels() {
  std::vector<Pixel> pixels;
  for (int x = 8; x < 88; ++x) pixels.emplace_back(x, 48);  // row 48
  for (int y = 8; y < 88; ++y) pixels.emplace_back(24, y);  // column 24
  for (int x = 40; x < 87; ++x) pixels.emplace_back(x, x + 1);
  return pixels;
}

// A bi-level picture of the lines: the line pixels carry index line_bit, the
// rest the other index, with the given colours of index 0 and 1.
QImage bilevel_picture(QImage::Format format, QRgb colour0, QRgb colour1, int line_bit) {
  QImage image(kSide, kSide, format);
  image.setColorTable({colour0, colour1});
  image.fill(1 - line_bit);
  for (const Pixel& p : line_pixels()) image.setPixel(p.first, p.second, static_cast<uint>(line_bit));
  return image;
}

// The picture painted into a target rectangle of size at (5, 7) of a
// canvas, as the screen paints it, and that rectangle taken out again.
QImage painted(const QImage& picture, const QSize& size, const ImagePaint& how = {}) {
  QImage canvas(size.width() + 10, size.height() + 14, QImage::Format_RGB32);
  canvas.fill(kCanvas);
  {
    QPainter p(&canvas);
    paint_image(p, picture, picture.rect(), QRect(QPoint(5, 7), size), how);
  }
  for (int x = 0; x < canvas.width(); ++x) {
    EXPECT_EQ(canvas.pixel(x, 6), kCanvas) << "above, at " << x;
    EXPECT_EQ(canvas.pixel(x, 7 + size.height()), kCanvas) << "below, at " << x;
  }
  for (int y = 0; y < canvas.height(); ++y) {
    EXPECT_EQ(canvas.pixel(4, y), kCanvas) << "left, at " << y;
    EXPECT_EQ(canvas.pixel(5 + size.width(), y), kCanvas) << "right, at " << y;
  }
  return canvas.copy(QRect(QPoint(5, 7), size));
}

}  // namespace

// A bi-level picture of one-pixel lines reduced 3, 4 and 8 times: a reduced
// pixel is ink exactly where its block of the picture holds a line pixel,
// so each line keeps its whole length at its place and the paper stays
// paper, whichever colour index the ink has and whichever way the bits of a
// row are ordered. Lines light on a dark picture are its ink as well.
TEST(ImageReduction, BilevelLinesKeepTheirWholeLengthAtEachReduction) {
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  const struct {
    const char* what;
    QImage::Format format;
    QRgb colour0, colour1;
    int line_bit;
  } pictures[] = {
      {"black lines of index 1", QImage::Format_Mono, white, black, 1},
      {"black lines of index 0 (minimum is black)", QImage::Format_Mono, black, white, 0},
      {"bits in the other order", QImage::Format_MonoLSB, white, black, 1},
      {"white lines on black, as inverted for a dark screen", QImage::Format_Mono, white, black, 0},
  };
  for (const auto& c : pictures) {
    const QImage picture = bilevel_picture(c.format, c.colour0, c.colour1, c.line_bit);
    const QRgb ink = c.line_bit == 1 ? c.colour1 : c.colour0, paper = c.line_bit == 1 ? c.colour0 : c.colour1;
    EXPECT_EQ(bilevel_ink_index(picture), c.line_bit) << c.what;
    for (const int factor : {3, 4, 8}) {
      SCOPED_TRACE(std::string(c.what) + ", reduced " + std::to_string(factor) + " times");
      const int side = kSide / factor;
      const QImage shown = painted(picture, QSize(side, side));
      std::set<Pixel> inked;
      for (const Pixel& p : line_pixels()) inked.emplace(p.first / factor, p.second / factor);
      int wrong = 0;
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const QRgb want = inked.count({x, y}) ? ink : paper;
          if ((shown.pixel(x, y) | 0xff000000) != (want | 0xff000000) && ++wrong <= 5)
            ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << shown.pixel(x, y);
        }
      EXPECT_EQ(wrong, 0);
      // The row and the column cross the whole reduced line length.
      for (int x = 8 / factor; x <= 87 / factor; ++x) EXPECT_EQ(shown.pixel(x, 48 / factor) | 0xff000000, ink) << x;
      for (int y = 8 / factor; y <= 87 / factor; ++y) EXPECT_EQ(shown.pixel(24 / factor, y) | 0xff000000, ink) << y;
    }
  }
}

// The ink is counted again when the picture's pixels change (a flood fill
// may turn most of the paper into ink), not taken from an earlier count.
TEST(ImageReduction, TheInkFollowsThePicturesPixels) {
  QImage picture = bilevel_picture(QImage::Format_Mono, qRgb(255, 255, 255), qRgb(0, 0, 0), 1);
  EXPECT_EQ(bilevel_ink_index(picture), 1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) picture.setPixel(x, y, 1 - picture.pixelIndex(x, y));
  EXPECT_EQ(bilevel_ink_index(picture), 0);
  const QImage shown = painted(picture, QSize(kSide / 4, kSide / 4));
  EXPECT_EQ(shown.pixel(24 / 4, 60 / 4) | 0xff000000, qRgb(255, 255, 255)) << "the white column stays";
  EXPECT_EQ(shown.pixel(10, 2) | 0xff000000, qRgb(0, 0, 0));
}

// Reductions by uneven factors, one side reduced and the other enlarged, and
// a part of the picture: each line keeps an ink pixel at every step of its
// length within a pixel of where it lies, and no ink comes further from it.
TEST(ImageReduction, UnevenFactorsAndPartsKeepTheLinesNearTheirPlaces) {
  const QImage picture = bilevel_picture(QImage::Format_Mono, qRgb(255, 255, 255), qRgb(0, 0, 0), 1);
  const struct {
    QRect source;
    QSize size;
  } cases[] = {
      {QRect(0, 0, 96, 96), QSize(40, 40)},  // 2.4 times
      {QRect(0, 0, 96, 96), QSize(13, 29)},
      {QRect(0, 0, 96, 96), QSize(30, 192)},  // reduced across, enlarged down
      {QRect(20, 30, 70, 50), QSize(20, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + " x " + std::to_string(c.size.height()));
    QImage canvas(c.size, QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    {
      QPainter p(&canvas);
      paint_image(p, picture, c.source, canvas.rect(), ImagePaint{});
    }
    const double fx = double(c.size.width()) / c.source.width(), fy = double(c.size.height()) / c.source.height();
    std::vector<QPointF> places;  // the line pixels' centres on the canvas
    for (const Pixel& p : line_pixels())
      if (c.source.contains(p.first, p.second))
        places.emplace_back((p.first - c.source.left() + 0.5) * fx, (p.second - c.source.top() + 0.5) * fy);
    ASSERT_FALSE(places.empty());
    const auto dark = [&canvas](int x, int y) {
      return canvas.rect().contains(x, y) && qGray(canvas.pixel(x, y)) < 128;
    };
    // A pixel of the canvas within one pixel (and a block) of each place.
    const double reach_x = 1.0 + std::max(fx, 1.0), reach_y = 1.0 + std::max(fy, 1.0);
    for (const QPointF& at : places) {
      bool found = false;
      for (int y = int(at.y() - reach_y); y <= int(at.y() + reach_y) && !found; ++y)
        for (int x = int(at.x() - reach_x); x <= int(at.x() + reach_x) && !found; ++x) found = dark(x, y);
      EXPECT_TRUE(found) << "no ink near " << at.x() << ", " << at.y();
    }
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        if (!dark(x, y)) continue;
        bool near = false;
        for (const QPointF& at : places)
          near = near || (std::fabs(x + 0.5 - at.x()) <= reach_x && std::fabs(y + 0.5 - at.y()) <= reach_y);
        EXPECT_TRUE(near) << "ink far from the lines at " << x << ", " << y;
      }
  }
}

// Grey and colour pictures are reduced by the average of each block: a
// one-pixel black line on white leaves a quarter of its darkness in the
// pixels of a 4-pixel block, even areas keep their colour exactly, a
// checkerboard of red and blue becomes their mixture, and transparent
// pixels lend no colour. Enlarging still repeats the pixels.
TEST(ImageReduction, GreyAndColourPicturesAverageEachBlock) {
  QImage grey(48, 48, QImage::Format_Grayscale8);
  grey.fill(255);
  for (int y = 0; y < 48; ++y) grey.setPixel(9, y, qRgb(0, 0, 0));  // column 9, block 2
  for (int y = 16; y < 32; ++y)
    for (int x = 24; x < 40; ++x) grey.setPixel(x, y, qRgb(100, 100, 100));
  const QImage g = painted(grey, QSize(12, 12));
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(qGray(g.pixel(2, y)), 191) << y;  // (3 * 255 + 0) / 4
    EXPECT_EQ(qGray(g.pixel(1, y)), 255) << y;
    EXPECT_EQ(qGray(g.pixel(3, y)), 255) << y;
  }
  EXPECT_EQ(qGray(g.pixel(7, 5)), 100);
  EXPECT_EQ(qGray(g.pixel(6, 4)), 100);
  EXPECT_EQ(qGray(g.pixel(5, 4)), 255);
  EXPECT_EQ(qGray(g.pixel(10, 8)), 255);
  // Reduced grey stays grey (the darkness levels of smoothing act on grey).
  EXPECT_EQ(reduce_image(grey, grey.rect(), QSize(12, 12)).format(), QImage::Format_Grayscale8);

  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Indexed8}) {
    SCOPED_TRACE(format);
    QImage checker(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        checker.setPixel(x, y, x >= 20 ? qRgb(0, 200, 0) : (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    checker = format == QImage::Format_Indexed8
                  ? checker.convertToFormat(format, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 200, 0)})
                  : checker.convertToFormat(format);
    const QImage c = painted(checker, QSize(10, 5));
    EXPECT_EQ(c.pixel(0, 0) & 0xffffff, qRgb(128, 0, 128) & 0xffffff);  // (255 + 0) / 2, rounded
    EXPECT_EQ(c.pixel(4, 4) & 0xffffff, qRgb(128, 0, 128) & 0xffffff);
    EXPECT_EQ(c.pixel(5, 0) & 0xffffff, qRgb(0, 200, 0) & 0xffffff);
    EXPECT_EQ(c.pixel(9, 4) & 0xffffff, qRgb(0, 200, 0) & 0xffffff);
  }

  QImage clear(8, 8, QImage::Format_ARGB32);
  clear.fill(qRgba(0, 0, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) clear.setPixel(x, y, qRgba(255, 0, 0, 255));
  const QImage half = reduce_image(clear, QRect(2, 0, 4, 8), QSize(1, 1));
  ASSERT_EQ(half.size(), QSize(1, 1));
  const QRgb mixed = half.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
  EXPECT_EQ(qRed(mixed), 255) << "transparent pixels darken nothing";
  EXPECT_NEAR(qAlpha(mixed), 128, 1);

  QImage two(2, 1, QImage::Format_Grayscale8);
  two.setPixel(0, 0, qRgb(0, 0, 0));
  two.setPixel(1, 0, qRgb(255, 255, 255));
  const QImage big = painted(two, QSize(8, 2));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(qGray(big.pixel(x, 1)), x < 4 ? 0 : 255) << x;
}

// An image placed by a transform (turned a quarter, shrunk four times) is
// reduced by blocks as well before the transform picks its pixels: the
// picture's row becomes a column of the target with ink along its length.
TEST(ImageReduction, APlacedImageShrunkKeepsItsLines) {
  const QImage picture = bilevel_picture(QImage::Format_Mono, qRgb(255, 255, 255), qRgb(0, 0, 0), 1);
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "straight");
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    // Picture pixel (x, y) goes to (x / 4 + 8, y / 4 + 8), or turned a
    // quarter clockwise about the canvas's pixel (32, 8): to (32 - y / 4, 8 + x / 4).
    const QTransform place = turned ? QTransform(0, 0.25, -0.25, 0, 32, 8) : QTransform(0.25, 0, 0, 0.25, 8, 8);
    {
      QPainter p(&canvas);
      paint_image_placed(p, picture, place, QRectF(canvas.rect()), ImagePaint{});
    }
    const auto dark = [&canvas](int x, int y) { return qGray(canvas.pixel(x, y)) < 128; };
    // The picture's row 48 from column 8 to 87, and its column 24.
    for (int along = 3; along < 21; ++along) {
      const int row_x = turned ? 32 - 12 : 8 + along, row_y = turned ? 8 + along : 8 + 12;
      bool found = false;
      for (int d = -1; d <= 1; ++d) found = found || dark(row_x + (turned ? d : 0), row_y + (turned ? 0 : d));
      EXPECT_TRUE(found) << "row 48 at " << along;
      const int col_x = turned ? 32 - along : 8 + 6, col_y = turned ? 8 + 6 : 8 + along;
      found = false;
      for (int d = -1; d <= 1; ++d) found = found || dark(col_x + (turned ? 0 : d), col_y + (turned ? d : 0));
      EXPECT_TRUE(found) << "column 24 at " << along;
    }
    EXPECT_FALSE(dark(turned ? 30 : 10, turned ? 10 : 10)) << "paper stays paper";
  }
}
