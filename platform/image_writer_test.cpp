#include "platform/image_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <zlib.h>

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <random>

#include "platform/testing/tiff_tag.h"

namespace {

class ImageWriterTest : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
  // White with a black square and a red bar, 40 x 30.
  static QImage picture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    for (int x = 20; x < 35; ++x) image.setPixel(x, 20, qRgb(255, 0, 0));
    return image;
  }
  QTemporaryDir dir;
};

bool dark(QRgb c) { return qGray(c) < 128; }

uint32_t big_endian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The PNG's chunks checked by their CRCs and its IDAT data inflated by zlib
// (which checks the stream's Adler-32 sum): the number of bytes the stream
// holds, or -1 when a chunk or the stream is damaged.
long png_image_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  std::string stream;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t size = big_endian(p + at);
    if (at + 12 + size > file.size()) return -1;
    if (crc32(crc32(0L, p + at + 4, 4), p + at + 8, size) != big_endian(p + at + 8 + size)) return -1;
    if (file.compare(at + 4, 4, "IDAT") == 0) stream.append(file, at + 8, size);
    at += 12 + size;
  }
  std::string out(1 << 24, '\0');
  uLongf out_size = static_cast<uLongf>(out.size());
  uLong used = static_cast<uLong>(stream.size());
  if (uncompress2(reinterpret_cast<Bytef*>(out.data()), &out_size, reinterpret_cast<const Bytef*>(stream.data()),
                  &used) != Z_OK || used != stream.size())
    return -1;
  return static_cast<long>(out_size);
}

}  // namespace

// Each format and compression writes a file that reads back at its size, with
// the bits per pixel asked for (or the one the format forces) and the black
// square where it was drawn.
TEST_F(ImageWriterTest, EveryFormatReadsBackWithItsDepthAndPicture) {
  struct Case {
    const char* name;
    ImageFormat format;
    ImageCompression compression;
    int32_t asked_bpp, read_bpp;  // read_bpp 0: the reader cannot tell (GIF reads as 32-bit)
  };
  const Case cases[] = {
      {"a.bmp", ImageFormat::Bmp, ImageCompression::None, 24, 24},
      {"b.bmp", ImageFormat::Bmp, ImageCompression::None, 8, 8},
      {"c.bmp", ImageFormat::Bmp, ImageCompression::None, 1, 1},
      {"r.bmp", ImageFormat::Bmp, ImageCompression::RunLength, 24, 8},
      {"d.tif", ImageFormat::Tiff, ImageCompression::None, 24, 24},
      {"e.tif", ImageFormat::Tiff, ImageCompression::Lzw, 24, 24},
      {"f.tif", ImageFormat::Tiff, ImageCompression::PackBits, 24, 24},
      {"g.tif", ImageFormat::Tiff, ImageCompression::PackBits, 8, 8},
      {"h.tif", ImageFormat::Tiff, ImageCompression::CcittG4, 24, 1},
      {"i.jpg", ImageFormat::Jpeg, ImageCompression::None, 24, 24},
      {"j.jpg", ImageFormat::Jpeg, ImageCompression::None, 1, 8},
      {"k.cal", ImageFormat::Cals, ImageCompression::None, 24, 1},
      {"l.gif", ImageFormat::Gif, ImageCompression::None, 24, 0},
      {"m.png", ImageFormat::Png, ImageCompression::None, 24, 24},
      {"n.png", ImageFormat::Png, ImageCompression::None, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageWriteRequest r;
    r.format = c.format;
    r.compression = c.compression;
    r.bits_per_pixel = c.asked_bpp;
    r.resolution = 150;
    ASSERT_EQ(write_image_file(picture(), file(c.name), r), 1);
    ImageFileInfo info;
    ASSERT_EQ(read_image_file_info(file(c.name), 1, info), 1);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 30);
    if (c.read_bpp != 0) {
      EXPECT_EQ(info.bits_per_pixel, c.read_bpp);
      EXPECT_EQ(info.x_resolution, 150);
    }
    QImage back;
    ASSERT_EQ(load_image_bitmap(file(c.name), 1, back, info), 1);
    EXPECT_TRUE(dark(back.pixel(10, 10)));
    EXPECT_FALSE(dark(back.pixel(2, 2)));
    EXPECT_FALSE(dark(back.pixel(38, 28)));
  }
  // The run-length BMP declares BI_RLE8 and keeps the red bar's colour.
  std::ifstream rle(file("r.bmp"), std::ios::binary);
  char head[34] = {};
  rle.read(head, 34);
  EXPECT_EQ(head[30], 1);
  EXPECT_EQ(QImage(QString::fromStdString(file("r.bmp"))).pixel(25, 20) & 0xffffff, 0xff0000u);
  // The compression that each TIFF declares.
  EXPECT_EQ(tiff_tag(file("d.tif"), TIFFTAG_COMPRESSION), COMPRESSION_NONE);
  EXPECT_EQ(tiff_tag(file("e.tif"), TIFFTAG_COMPRESSION), COMPRESSION_LZW);
  EXPECT_EQ(tiff_tag(file("f.tif"), TIFFTAG_COMPRESSION), COMPRESSION_PACKBITS);
  EXPECT_EQ(tiff_tag(file("h.tif"), TIFFTAG_COMPRESSION), COMPRESSION_CCITTFAX4);
}

TEST_F(ImageWriterTest, ColoursSurviveThePaletteAndTheQualityChangesTheJpeg) {
  ImageWriteRequest r;
  r.format = ImageFormat::Gif;
  ASSERT_EQ(write_image_file(picture(), file("p.gif"), r), 1);
  QImage back(QString::fromStdString(file("p.gif")));
  // An 8-bit palette: the global colour table flag and its size of 2^(7+1) entries.
  std::ifstream gif(file("p.gif"), std::ios::binary);
  char head[13] = {};
  gif.read(head, 13);
  EXPECT_EQ(std::string(head, 6), "GIF87a");
  EXPECT_EQ(static_cast<uint8_t>(head[10]) & 0x80, 0x80);
  EXPECT_EQ(back.pixel(25, 20) & 0xffffff, 0xff0000u);
  r.format = ImageFormat::Png;
  r.bits_per_pixel = 8;
  ASSERT_EQ(write_image_file(picture(), file("p.png"), r), 1);
  EXPECT_EQ(QImage(QString::fromStdString(file("p.png"))).pixel(25, 20) & 0xffffff, 0xff0000u);

  // A noisy picture: the lower quality gives the smaller file.
  QImage noise(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
  r.format = ImageFormat::Jpeg;
  r.bits_per_pixel = 24;
  r.quality = 95;
  ASSERT_EQ(write_image_file(noise, file("q95.jpg"), r), 1);
  r.quality = 20;
  ASSERT_EQ(write_image_file(noise, file("q20.jpg"), r), 1);
  EXPECT_GT(QFileInfo(QString::fromStdString(file("q95.jpg"))).size(),
            QFileInfo(QString::fromStdString(file("q20.jpg"))).size());
}

// The default and the maximum compression of a 24-bit PNG keep every pixel
// (red, green and blue all differ, so a channel written in the wrong place
// shows), the resolution and the colour type (8-bit RGB, no alpha), from an
// opaque and a translucent source alike.
TEST_F(ImageWriterTest, PngCompressionsKeepEveryPixelAndTheResolution) {
  QImage source(67, 41, QImage::Format_ARGB32);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      source.setPixel(x, y, qRgba((x * 37 + y) % 256, (y * 53 + x * 3) % 256, (x * y + 7) % 256, x % 2 ? 255 : 128));
  const QImage opaque = source.convertToFormat(QImage::Format_RGB32);
  for (const QImage& picture : {opaque, source}) {
    for (int32_t quality : {-1, 0}) {
      ImageWriteRequest r;
      r.format = ImageFormat::Png;
      r.quality = quality;
      r.resolution = 300;
      const std::string name = file("c.png");
      ASSERT_EQ(write_image_file(picture, name, r), 1) << quality;
      std::ifstream in(name, std::ios::binary);
      char head[26] = {};
      in.read(head, sizeof head);
      EXPECT_EQ(head[24], 8) << "bit depth";
      EXPECT_EQ(head[25], 2) << "colour type: RGB";
      const QImage back(QString::fromStdString(name));
      ASSERT_EQ(back.size(), opaque.size());
      EXPECT_EQ(back.dotsPerMeterX(), 11811);
      EXPECT_EQ(back.dotsPerMeterY(), 11811);
      const QImage read = back.convertToFormat(QImage::Format_RGB32);
      int differing = 0;
      for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) differing += read.pixel(x, y) != opaque.pixel(x, y);
      EXPECT_EQ(differing, 0) << "quality " << quality;
    }
  }
}

// The rows are written by their differences from the row above: rows that
// repeat the row above wholly or in part, a single row or column, noise
// that deflate cannot shrink (the data spans several IDAT chunks), rows that
// differ at the edges of the blocks compared at once, coloured lines and
// rows longer than deflate's window all read back pixel for pixel through
// Qt's reader, and zlib finds the chunks and the stream whole.
TEST_F(ImageWriterTest, PngRowsReadBackExactlyWhateverTheyRepeat) {
  const auto made = [](int w, int h, const std::function<QRgb(int, int)>& colour) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, colour(x, y));
    return image;
  };
  std::mt19937 noise(7);
  const struct {
    const char* what;
    QImage picture;
  } cases[] = {
      {"rows that repeat, one pixel changed",
       made(50, 40, [](int x, int y) { return x == 17 && y % 9 == 4 ? qRgb(1, 250, 3) : qRgb(255, 255, 255); })},
      {"channels that wrap below zero",
       made(30, 20, [](int x, int y) { return (x + y) % 2 ? qRgb(0, 255, 1) : qRgb(255, 0, 254); })},
      {"a single row", made(33, 1, [](int x, int) { return qRgb(x * 7, 255 - x, 9); })},
      {"a single column", made(1, 33, [](int, int y) { return qRgb(y, y * 5, 200 - y); })},
      {"noise over several chunks",
       made(300, 250, [&](int, int) { return qRgb(noise() & 0xff, noise() & 0xff, noise() & 0xff); })},
      {"changes at the edges of blocks of 64 pixels",
       made(260, 12,
            [](int x, int y) {
              const int at[] = {0, 63, 64, 127, 128, 191, 192, 259};
              return x == at[y % 8] || (y > 8 && x >= 60 && x < 70 + y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            })},
      {"coloured lines across and down",
       made(400, 60,
            [](int x, int y) {
              if (y == 10 || y == 11) return qRgb(255, 0, 0);
              if (x == 200 || x == 201) return qRgb(0, 128, 255);
              return (x + y) % 37 == 0 ? qRgb(0, 160, 0) : qRgb(255, 255, 255);
            })},
      {"rows longer than deflate's window",
       made(12000, 6, [](int x, int y) { return x > 11000 - y * 2000 ? qRgb(30, 60, 90) : qRgb(255, 255, 255); })},
  };
  for (const auto& c : cases) {
    ImageWriteRequest r;
    r.format = ImageFormat::Png;
    const std::string name = file("rows.png");
    ASSERT_EQ(write_image_file(c.picture, name, r), 1) << c.what;
    QImageReader reader(QString::fromStdString(name));
    const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), c.picture.size()) << c.what << ": " << reader.errorString().toStdString();
    int differing = 0;
    for (int y = 0; y < read.height(); ++y)
      for (int x = 0; x < read.width(); ++x) differing += read.pixel(x, y) != c.picture.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.what;
    // A filter byte and three bytes a pixel each row.
    EXPECT_EQ(png_image_bytes(name), c.picture.height() * (c.picture.width() * 3L + 1)) << c.what;
  }
}

TEST_F(ImageWriterTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string target = file("keep.png");
  { std::ofstream(target) << "old"; }
  ImageWriteRequest r;
  r.format = ImageFormat::Png;
  EXPECT_EQ(write_image_file(QImage(), target, r), kImageNothingToWrite);
  r.format = ImageFormat::Unknown;
  EXPECT_EQ(write_image_file(picture(), target, r), kImageNothingToWrite);
  // A folder that cannot be written.
  EXPECT_EQ(write_image_file(picture(), file("missing/x.png"), ImageWriteRequest{}), kImageWriteFailed);
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
  // A read-only file is not replaced, whoever runs the program.
  r.format = ImageFormat::Png;
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_EQ(write_image_file(picture(), target, r), kImageWriteFailed);
  text.clear();
  std::ifstream(target) >> text;
  EXPECT_EQ(text, "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  // Written over an existing file, the new picture replaces it whole.
  ASSERT_EQ(write_image_file(picture(), target, r), 1);
  EXPECT_EQ(QImage(QString::fromStdString(target)).size(), QSize(40, 30));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
}

TEST_F(ImageWriterTest, DepthConversions) {
  const QImage image = picture();
  const QImage mono = image_at_depth(image, 1);
  EXPECT_EQ(image_bits_per_pixel(mono), 1);
  EXPECT_TRUE(dark(mono.pixel(10, 10)));
  EXPECT_TRUE(dark(mono.pixel(25, 20)));  // pure red is darker than the middle grey
  const QImage palette = image_at_depth(image, 8);
  EXPECT_EQ(palette.format(), QImage::Format_Indexed8);
  EXPECT_EQ(palette.pixel(25, 20) & 0xffffff, 0xff0000u);
  QImage grey(4, 4, QImage::Format_RGB32);
  grey.fill(qRgb(77, 77, 77));
  const QImage grey8 = image_at_depth(grey, 8);
  EXPECT_EQ(grey8.colorTable().size(), 256);
  EXPECT_EQ(grey8.pixelIndex(1, 1), 77);
  EXPECT_EQ(image_at_depth(mono, 24).format(), QImage::Format_RGB32);
}
