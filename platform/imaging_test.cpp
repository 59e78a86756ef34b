#include "platform/imaging.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// A 1-bit TIFF of width x height with the left half's bits 1, through libtiff,
// with the photometric interpretation given; pages copies of it.
void write_bilevel_tiff(const std::string& path, int32_t width, int32_t height, uint16_t photometric,
                        int32_t pages = 1, uint16_t compression = COMPRESSION_NONE) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (int32_t p = 0; p < pages; ++p) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height + p));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height + p));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 200.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 200.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (pages > 1) TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    std::vector<uint8_t> row((width + 7) / 8, 0);
    for (int32_t x = 0; x < width / 2; ++x) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    for (int32_t y = 0; y < height + p; ++y) TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

class ImagingTest : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
  // A CALS type 1 file of width x height, the left half's bits 1: a G4
  // strip written by libtiff behind a header of 16 records.
  void write_cals(const std::string& path, int32_t width, int32_t height) const {
    write_bilevel_tiff(file("g4.tif"), width, height, PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_CCITTFAX4);
    TIFF* tif = TIFFOpen(file("g4.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    std::vector<char> strip(static_cast<size_t>(TIFFRawStripSize(tif, 0)));
    TIFFReadRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    TIFFClose(tif);
    std::string header(2048, ' ');
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "rpelcnt: %06d,%06d", width, height);
    const char* records[] = {"srcdocid: TEST", "rtype: 1", "rorient: 000,270", pixels, "rdensty: 0300", "notes: NONE"};
    for (size_t i = 0; i < std::size(records); ++i) header.replace(i * 128, std::strlen(records[i]), records[i]);
    std::ofstream out(path, std::ios::binary);
    out << header;
    out.write(strip.data(), static_cast<std::streamsize>(strip.size()));
  }
  QTemporaryDir dir;
};

bool dark_pixel(QRgb c) { return qGray(c) < 128; }

}  // namespace

TEST_F(ImagingTest, InformationOfEachFormatWithoutItsPixels) {
  QImage colour(30, 20, QImage::Format_RGB32);
  colour.fill(Qt::red);
  colour.setDotsPerMeterX(3937);  // 100 dpi
  colour.setDotsPerMeterY(3937);
  ASSERT_TRUE(colour.save(QString::fromStdString(file("c.png"))));
  ASSERT_TRUE(colour.save(QString::fromStdString(file("c.jpg"))));
  QImage mono = colour.convertToFormat(QImage::Format_Mono);
  ASSERT_TRUE(mono.save(QString::fromStdString(file("m.bmp"))));
  write_bilevel_tiff(file("t.tif"), 40, 10, PHOTOMETRIC_MINISBLACK, 3);

  struct Case {
    const char* name;
    ImageFormat format;
    int32_t width, height, bpp, pages, dpi;
  } cases[] = {
      {"c.png", ImageFormat::Png, 30, 20, 24, 1, 100},
      {"c.jpg", ImageFormat::Jpeg, 30, 20, 24, 1, 100},
      {"m.bmp", ImageFormat::Bmp, 30, 20, 1, 1, 100},
      {"t.tif", ImageFormat::Tiff, 40, 10, 1, 3, 200},
  };
  for (const Case& c : cases) {
    ImageFileInfo info;
    ASSERT_EQ(read_image_file_info(file(c.name), 1, info), 1) << c.name;
    EXPECT_EQ(info.format, c.format) << c.name;
    EXPECT_EQ(info.width, c.width) << c.name;
    EXPECT_EQ(info.height, c.height) << c.name;
    EXPECT_EQ(info.bits_per_pixel, c.bpp) << c.name;
    EXPECT_EQ(info.pages, c.pages) << c.name;
    EXPECT_EQ(info.x_resolution, c.dpi) << c.name;
  }
  // The third page of the TIFF is two rows taller than the first.
  ImageFileInfo third;
  ASSERT_EQ(read_image_file_info(file("t.tif"), 3, third), 1);
  EXPECT_EQ(third.height, 12);
  EXPECT_EQ(read_image_file_info(file("t.tif"), 4, third), kImageNoPage);
}

TEST_F(ImagingTest, FailuresAreReportedAndLeaveTheImage) {
  {
    std::ofstream out(file("junk.png"), std::ios::binary);
    out << "this is no image at all";
  }
  {
    std::ofstream out(file("cut.png"), std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02", 26);
  }
  QImage image(3, 3, QImage::Format_RGB32);
  image.fill(Qt::green);
  ImageFileInfo info;
  EXPECT_EQ(load_image_bitmap(file("missing.bmp"), 1, image, info), kImageNotFound);
  EXPECT_EQ(load_image_bitmap(file("junk.png"), 1, image, info), kImageUnknownFormat);
  EXPECT_LT(load_image_bitmap(file("cut.png"), 1, image, info), 0);
  EXPECT_EQ(image.size(), QSize(3, 3));
  EXPECT_EQ(info.format, ImageFormat::Unknown);
}

TEST_F(ImagingTest, BilevelPagesKeepOneBitAndTheirPhotometricTag) {
  write_bilevel_tiff(file("black.tif"), 16, 4, PHOTOMETRIC_MINISBLACK, 2, COMPRESSION_CCITTFAX4);
  write_bilevel_tiff(file("white.tif"), 16, 4, PHOTOMETRIC_MINISWHITE);
  EXPECT_EQ(tiff_photometric(file("black.tif")), 1);
  EXPECT_EQ(tiff_photometric(file("white.tif")), 0);
  QImage image;
  ImageFileInfo info;
  ASSERT_EQ(load_image_bitmap(file("black.tif"), 2, image, info), 1);
  EXPECT_EQ(image_bits_per_pixel(image), 1);
  EXPECT_EQ(image.size(), QSize(16, 5));
  // Bits 1 are white when 0 is black, black when 0 is white.
  EXPECT_FALSE(dark_pixel(image.pixel(0, 0)));
  EXPECT_TRUE(dark_pixel(image.pixel(15, 0)));
  ASSERT_EQ(load_image_bitmap(file("white.tif"), 1, image, info), 1);
  EXPECT_TRUE(dark_pixel(image.pixel(0, 0)));
  EXPECT_FALSE(dark_pixel(image.pixel(15, 0)));
}

TEST_F(ImagingTest, CalsIsAHeaderOverGroupFourData) {
  write_cals(file("d.cal"), 64, 8);
  ImageFileInfo info;
  QImage image;
  ASSERT_EQ(load_image_bitmap(file("d.cal"), 1, image, info), 1);
  EXPECT_EQ(info.format, ImageFormat::Cals);
  EXPECT_EQ(info.x_resolution, 300);
  EXPECT_EQ(image.size(), QSize(64, 8));
  EXPECT_EQ(image_bits_per_pixel(image), 1);
  EXPECT_TRUE(dark_pixel(image.pixel(0, 4)));
  EXPECT_FALSE(dark_pixel(image.pixel(63, 4)));
}

// A scanned drawing of 10,000 x 7,000 pixels (A2 at 400 dpi) loads at 1 bit
// a pixel from a G4 TIFF and from a CALS file: the image readers' default
// limit would refuse its size.
TEST_F(ImagingTest, ALargeScannedPageLoads) {
  write_bilevel_tiff(file("large.tif"), 10000, 7000, PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_CCITTFAX4);
  write_cals(file("large.cal"), 10000, 7000);
  for (const char* name : {"large.tif", "large.cal"}) {
    SCOPED_TRACE(name);
    ImageFileInfo info;
    QImage image;
    ASSERT_EQ(load_image_bitmap(file(name), 1, image, info), 1);
    EXPECT_EQ(image.size(), QSize(10000, 7000));
    EXPECT_EQ(image_bits_per_pixel(image), 1);
    EXPECT_TRUE(dark_pixel(image.pixel(4999, 6999)));
    EXPECT_FALSE(dark_pixel(image.pixel(5000, 6999)));
  }
}

TEST_F(ImagingTest, PixelOperations) {
  QImage mono(8, 2, QImage::Format_Mono);
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.fill(0);
  mono.setPixel(0, 0, 1);
  invert_image(mono);
  EXPECT_FALSE(dark_pixel(mono.pixel(0, 0)));
  EXPECT_TRUE(dark_pixel(mono.pixel(1, 0)));
  EXPECT_EQ(image_bits_per_pixel(mono), 1);

  // A quarter turn clockwise moves the top-left pixel to the top-right.
  rotate_image(mono, 9000, qRgb(0, 0, 0));
  EXPECT_EQ(mono.size(), QSize(2, 8));
  EXPECT_EQ(image_bits_per_pixel(mono), 1);
  EXPECT_FALSE(dark_pixel(mono.pixel(1, 0)));
  EXPECT_TRUE(dark_pixel(mono.pixel(0, 0)));

  // Any other angle grows the image and fills the corners.
  QImage colour(10, 10, QImage::Format_RGB32);
  colour.fill(Qt::blue);
  rotate_image(colour, 4500, qRgb(255, 255, 255));
  EXPECT_GT(colour.width(), 13);
  EXPECT_EQ(colour.pixel(0, 0) & 0xffffff, 0xffffffu);
  EXPECT_EQ(colour.pixel(colour.width() / 2, colour.height() / 2) & 0xffffff, 0x0000ffu);

  greyscale_image(colour);
  EXPECT_EQ(image_bits_per_pixel(colour), 8);

  EXPECT_EQ(darkness_curve(100, 128), 128);
  EXPECT_LT(darkness_curve(50, 128), 70);
  EXPECT_GT(darkness_curve(200, 128), 170);
  EXPECT_EQ(darkness_curve(50, 255), 255);
  EXPECT_EQ(darkness_curve(50, 0), 0);
}

// A 1-bit scan turned by an angle that is no quarter turn stays 1-bit with
// its colours, and a one-pixel line of it stays black along its length,
// also when the turned picture is shown four times smaller: smoothed grey
// lines would be averaged away.
TEST_F(ImagingTest, AnImageTurnedByAnyAngleKeepsOneBitAndItsLines) {
  QImage scan(200, 40, QImage::Format_Mono);
  scan.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  scan.fill(0);
  for (int x = 10; x < 190; ++x) scan.setPixel(x, 20, 1);
  QImage turned = scan;
  rotate_image(turned, 3000, qRgb(255, 255, 255));
  EXPECT_EQ(image_bits_per_pixel(turned), 1);
  EXPECT_EQ(turned.colorTable(), scan.colorTable());
  // Where a point of the picture lands in the turned one.
  const QTransform turn = QTransform().rotate(30.0);
  const QPointF offset = turn.mapRect(QRectF(scan.rect())).toAlignedRect().topLeft();
  const auto lands = [&](double x, double y) { return turn.map(QPointF(x, y)) - offset; };
  QImage shown(turned.width() / 4, turned.height() / 4, QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter p(&shown);
    paint_image(p, turned, turned.rect(), shown.rect(), ImagePaint{});
  }
  const auto black_near = [](const QImage& image, QPointF at) {
    for (int y = int(at.y()) - 1; y <= int(at.y()) + 1; ++y)
      for (int x = int(at.x()) - 1; x <= int(at.x()) + 1; ++x)
        if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 64) return true;
    return false;
  };
  for (int x = 10; x < 190; x += 2) {
    const QPointF at = lands(x + 0.5, 20.5);
    EXPECT_TRUE(black_near(turned, at)) << "turned, at " << x;
    EXPECT_TRUE(black_near(shown, at / 4)) << "shown smaller, at " << x;
  }
  EXPECT_FALSE(black_near(turned, lands(100, 5))) << "paper stays white";
}

TEST_F(ImagingTest, PaintScalesThePartAndCanCombineByExclusiveOr) {
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(Qt::white);
  source.setPixel(3, 0, qRgb(0, 0, 0));  // top-right pixel black
  QImage target(16, 16, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    QPainter p(&target);
    paint_image(p, source, QRect(2, 0, 2, 2), QRect(8, 0, 8, 8), ImagePaint{});
  }
  // Source pixel (3, 0) covers target 12..15 x 0..3.
  EXPECT_EQ(target.pixel(12, 0) & 0xffffff, 0u);
  EXPECT_EQ(target.pixel(15, 3) & 0xffffff, 0u);
  EXPECT_EQ(target.pixel(11, 0) & 0xffffff, 0xffffffu);
  EXPECT_EQ(target.pixel(12, 4) & 0xffffff, 0xffffffu);
  {
    QPainter p(&target);
    ImagePaint how;
    how.exclusive_or = true;
    paint_image(p, source, QRect(2, 0, 2, 2), QRect(8, 0, 8, 8), how);
  }
  // White XOR white is black; black XOR black is black.
  EXPECT_EQ(target.pixel(8, 4) & 0xffffff, 0u);
  EXPECT_EQ(target.pixel(12, 0) & 0xffffff, 0u);
  EXPECT_EQ(target.pixel(0, 0) & 0xffffff, 0xffffffu);
}

// An image on a printed page has one pixel per printed pixel, or its own
// pixels where they are finer (at most one per unit of the page), however
// fine the page's units, and never more pixels than a page image may have:
// the sides are then reduced alike, so that the image is made and not lost.
TEST(PageImage, APixelPerPrintedPixelOrItsOwnWithinTheLimit) {
  const struct {
    const char* what;
    QSize source, target;
    int32_t pixel;
    QSize size;  // empty: reduced to the limit
  } cases[] = {
      {"units of the printed pixel", QSize(100, 80), QSize(4000, 3000), 1, QSize(4000, 3000)},
      {"A4 at 2400 dpi, a small image", QSize(1000, 800), QSize(28063, 19843), 4, QSize(7016, 4961)},
      {"its own pixels finer than printed ones", QSize(9000, 6000), QSize(28063, 19843), 4, QSize(9000, 6000)},
      {"no finer than the units", QSize(9000, 6000), QSize(4000, 3000), 1, QSize(4000, 3000)},
      {"part pixels count whole", QSize(1, 1), QSize(10, 9), 4, QSize(3, 3)},
      {"less than a pixel", QSize(1, 1), QSize(1, 1), 4, QSize(1, 1)},
      {"no pixel size", QSize(1, 1), QSize(40, 30), 0, QSize(40, 30)},
      {"A0 at 600 dpi", QSize(1000, 1000), QSize(19866, 28087), 1, QSize()},
      {"its own pixels beyond the limit", QSize(30000, 20000), QSize(60000, 40000), 4, QSize()},
      {"far beyond", QSize(1, 1), QSize(2000000000, 1000000000), 1, QSize()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool reduced = false;
    const QSize size = page_image_size(c.source, c.target, c.pixel, &reduced);
    EXPECT_EQ(reduced, c.size.isEmpty());
    if (!c.size.isEmpty()) {
      EXPECT_EQ(size, c.size);
      continue;
    }
    const int64_t pixels = int64_t(size.width()) * size.height();
    EXPECT_LE(pixels, kMostPageImagePixels);
    EXPECT_GT(pixels, kMostPageImagePixels * 99 / 100);
    EXPECT_NEAR(double(size.width()) / size.height(), double(c.target.width()) / c.target.height(), 0.001);
  }
}

// On a page the image goes in with a pixel per printed pixel and the page
// scales it into the target: two source pixels across a target of 16 units
// whose printed pixel is 4 units land as two blocks of 8 units.
TEST_F(ImagingTest, OnAPageThePageScalesTheImage) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(0, 0, 0));
  source.setPixel(1, 0, qRgb(255, 255, 255));
  QImage page(16, 4, QImage::Format_RGB32);
  page.fill(qRgb(0, 0, 255));
  {
    QPainter p(&page);
    ImagePaint how;
    how.page_pixel = 4;
    paint_image(p, source, QRect(0, 0, 2, 1), QRect(0, 0, 16, 4), how);
  }
  for (int x : {0, 7}) EXPECT_EQ(page.pixel(x, 3) & 0xffffff, 0u) << x;
  for (int x : {8, 15}) EXPECT_EQ(page.pixel(x, 0) & 0xffffff, 0xffffffu) << x;
}
