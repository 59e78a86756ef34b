// The image fill: pixels of loaded images in the image table, picks through
// the symbol pick's stand-in.
#include <gtest/gtest.h>

#include <QImage>

#include "display/fakes/image_saving_fakes.h"
#include "display/image_fill.h"
#include "display/image_saving.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/testing/display_fixture.h"

namespace {

constexpr QRgb kBlackPixel = 0;

class ImageFill : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    image_saving_fakes() = ImageSavingFakes{};
    free_loaded_images();
    set_image_edited(0);
    set_fill_stack_places(0);
  }
  void TearDown() override {
    free_loaded_images();
    set_fill_stack_places(0);
    image_saving_fakes() = ImageSavingFakes{};
    DisplayTest::TearDown();
  }
  // The image in a new slot; its index (from 0).
  static int32_t load(const QImage& image) {
    const int32_t slot = alloc_image_slot();
    ImageSlot& s = image_slot_at(slot - 1);
    s.bitmap = image;
    s.width = image.width();
    s.height = image.height();
    return slot - 1;
  }
  // A white w x h image with a black frame one pixel wide.
  static QImage framed(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int x = 0; x < w; ++x) image.setPixel(x, 0, 0), image.setPixel(x, h - 1, 0);
    for (int y = 0; y < h; ++y) image.setPixel(0, y, 0), image.setPixel(w - 1, y, 0);
    return image;
  }
  // The fill at (column, row from the bottom) as the command runs it.
  static void fill(int32_t index, int32_t column, int32_t row) {
    prepare_fill_palette(index);
    uint32_t seed = 0;
    const uint32_t boundary = static_cast<uint32_t>(find_fill_boundary(index, column, row, seed));
    const QImage& b = image_slot_at(index).bitmap;
    scanline_fill(index, column, row, b.width(), b.height(), boundary, seed);
  }
  static QRgb at(int32_t index, int x, int y) { return image_slot_at(index).bitmap.pixel(x, y) & 0xffffff; }
  static int count(int32_t index, QRgb colour) {
    const QImage& b = image_slot_at(index).bitmap;
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) n += (b.pixel(x, y) & 0xffffff) == colour;
    return n;
  }
};

}  // namespace

TEST_F(ImageFill, TheFramedAreaTakesTheChosenGreyAndAgainNothingChanges) {
  image_saving_fakes().greys.chosen = 1;  // 128
  const int32_t i = load(framed(8, 6));
  fill(i, 3, 2);
  EXPECT_EQ(count(i, qRgb(128, 128, 128) & 0xffffff), 6 * 4);
  EXPECT_EQ(at(i, 0, 0), kBlackPixel);
  const QImage once = image_slot_at(i).bitmap.copy();
  fill(i, 3, 2);  // the seed is the grey now: its area is all one colour inside the frame
  EXPECT_EQ(image_slot_at(i).bitmap, once);
}

TEST_F(ImageFill, ASingleColourImageFillsNothing) {
  QImage plain(5, 5, QImage::Format_RGB32);
  plain.fill(qRgb(40, 40, 40));
  const int32_t i = load(plain);
  uint32_t seed = 0;
  EXPECT_EQ(static_cast<uint32_t>(find_fill_boundary(i, 2, 2, seed)), seed);
  fill(i, 2, 2);
  EXPECT_EQ(count(i, qRgb(40, 40, 40) & 0xffffff), 25);
  // Nor does one whose only other colour is in the picked column.
  QImage column = plain;
  column.setPixel(2, 0, qRgb(255, 0, 0));
  const int32_t j = load(column);
  fill(j, 2, 2);
  EXPECT_EQ(count(j, qRgb(40, 40, 40) & 0xffffff), 24);
}

// On the right edge only the pixels to the left are looked at for the
// boundary; the fill then runs as on any other pixel.
TEST_F(ImageFill, APickOnTheRightEdgeLooksLeft) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  image.setPixel(0, 2, qRgb(0, 0, 255));  // bottom-left pixel
  const int32_t i = load(image);
  uint32_t seed = 0;
  const uint32_t boundary = static_cast<uint32_t>(find_fill_boundary(i, 3, 0, seed));
  EXPECT_NE(boundary, seed);
  EXPECT_EQ(boundary, get_fill_pixel(i, 0, 0));
  fill(i, 3, 0);
  EXPECT_EQ(count(i, qRgb(192, 192, 192) & 0xffffff), 11);
  EXPECT_EQ(at(i, 0, 2), 0x0000ffu);
}

TEST_F(ImageFill, DirectColourPixelsAgreeingInTheirHighBitsFillTogether) {
  QImage image(6, 1, QImage::Format_RGB888);
  image.fill(qRgb(0, 0, 0));
  // Bytes 18, 52, 86 and 31, 58, 92 in the file's order.
  for (int x = 1; x < 5; ++x) {
    uchar* p = image.scanLine(0) + 3 * x;
    const uchar a[3] = {18, 52, 86}, b[3] = {31, 58, 92};
    std::copy_n(x % 2 ? a : b, 3, p);
  }
  const int32_t i = load(image);
  EXPECT_EQ(get_fill_pixel(i, 1, 0), get_fill_pixel(i, 2, 0));
  fill(i, 1, 0);
  EXPECT_EQ(count(i, qRgb(192, 192, 192) & 0xffffff), 4);
  EXPECT_EQ(at(i, 0, 0), kBlackPixel);
}

TEST_F(ImageFill, AGreyThatComparesEqualToTheAreaChangesNothing) {
  QImage image = framed(6, 6);
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 5; ++x) image.setPixel(x, y, qRgb(197, 197, 197));
  const int32_t i = load(image);
  const QImage before = image_slot_at(i).bitmap.copy();
  fill(i, 2, 2);  // grey 192: 0xC0 in the high bits, like 197
  EXPECT_EQ(image_slot_at(i).bitmap, before);
  image_saving_fakes().greys.chosen = 2;  // 64 differs
  fill(i, 2, 2);
  EXPECT_EQ(count(i, qRgb(64, 64, 64) & 0xffffff), 16);
}

// Palette images: the greys go into entries that hold them or that no pixel
// uses, the other entries keep their colours; with none free the nearest
// entry serves.
TEST_F(ImageFill, PaletteImagesKeepTheirColoursAndTakeFreeEntries) {
  QImage image(4, 4, QImage::Format_Indexed8);
  QList<QRgb> table(64);
  for (int n = 0; n < 64; ++n) table[n] = qRgb(n * 4, 0, 255 - n * 4);
  table[0] = qRgb(255, 255, 255);
  table[1] = qRgb(0, 0, 0);
  table[61] = qRgb(10, 200, 10);
  table[5] = qRgb(128, 128, 128);  // grey 1 held already
  image.setColorTable(table);
  image.fill(0);
  for (int x = 0; x < 4; ++x) image.setPixel(x, 0, 1), image.setPixel(x, 3, 1);
  image.setPixel(3, 1, 61);
  const int32_t i = load(image);
  fill(i, 1, 1);
  const QImage& after = image_slot_at(i).bitmap;
  EXPECT_EQ(after.color(61) & 0xffffff, qRgb(10, 200, 10) & 0xffffff);  // not set to a grey
  EXPECT_EQ(after.color(5) & 0xffffff, qRgb(128, 128, 128) & 0xffffff);
  EXPECT_EQ(after.color(2) & 0xffffff, qRgb(192, 192, 192) & 0xffffff);  // first entry no pixel uses
  EXPECT_EQ(after.pixelIndex(0, 1), 2);
  EXPECT_EQ(after.pixelIndex(3, 1), 61);
  EXPECT_EQ(count(i, qRgb(192, 192, 192) & 0xffffff), 7);

  // Every entry in use: the nearest colour serves.
  QImage full(16, 17, QImage::Format_Indexed8);
  QList<QRgb> all(256);
  for (int n = 0; n < 256; ++n) all[n] = qRgb(n, 255 - n, (n * 7) % 256);
  all[200] = qRgb(190, 190, 190);
  full.setColorTable(all);
  for (int n = 0; n < 256; ++n) full.setPixel(n % 16, n / 16, n);
  for (int x = 0; x < 16; ++x) full.setPixel(x, 16, 33);  // the bottom row
  const int32_t j = load(full);
  image_saving_fakes().greys.chosen = 0;
  fill(j, 4, 0);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(image_slot_at(j).bitmap.pixelIndex(x, 16), 200);
  EXPECT_EQ(image_slot_at(j).bitmap.pixelIndex(1, 2), 33);
  EXPECT_EQ(image_slot_at(j).bitmap.colorTable(), all);
}

TEST_F(ImageFill, AFullStackStopsTheFillAndKeepsWhatWasFilled) {
  EXPECT_EQ(kFillStackPlaces, 16777215);
  const int32_t i = load(framed(40, 40));
  // A pick in the middle pushes both neighbouring columns: the second finds the stack full.
  set_fill_stack_places(1);
  fill(i, 20, 20);
  const int filled = count(i, qRgb(192, 192, 192) & 0xffffff);
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 38 * 38);
  set_fill_stack_places(0);
  // The stack itself: the last place taken, then refused.
  fill_stack_clear(10);
  set_fill_stack_places(3);
  EXPECT_EQ(fill_stack_push(1, 2, 10), 1);
  EXPECT_EQ(fill_stack_push(3, 4, 10), 1);
  EXPECT_EQ(fill_stack_push(5, 6, 10), 1);
  EXPECT_EQ(fill_stack_push(7, 8, 10), 0);
  int32_t c = 0, r = 0;
  EXPECT_EQ(fill_stack_pop(c, r, 10), 1);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(r, 6);
}

// A pick: the pixel under the point (rows from the lower edge), a miss
// outside the image or on anything but a loaded raster image; a fill marks
// the image edited.
TEST_F(ImageFill, PicksFillTheImageUnderThePointOnly) {
  int32_t column = -1, row = -1;
  EXPECT_EQ(pick_to_image_pixel(15.0, 2.5, 10.0, 0.0, 20.0, 10.0, 8, 4, column, row, 0), 1);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(pick_to_image_pixel(9.9, 2.5, 10.0, 0.0, 20.0, 10.0, 8, 4, column, row, 0), 0);
  EXPECT_EQ(pick_to_image_pixel(30.0, 2.5, 10.0, 0.0, 20.0, 10.0, 8, 4, column, row, 0), 0);
  EXPECT_EQ(pick_to_image_pixel(15.0, 10.0, 10.0, 0.0, 20.0, 10.0, 8, 4, column, row, 0), 0);

  ImageSavingFakes& f = image_saving_fakes();
  QImage image = framed(8, 4);
  image.setPixel(1, 2, qRgb(255, 255, 255));
  const int32_t i = load(image);
  f.image_x = 0.0;
  f.image_y = 0.0;
  f.image_w = 80.0;
  f.image_h = 40.0;
  f.image_pw = 8;
  f.image_ph = 4;
  f.image_slot = 0;  // the symbol's image is not loaded
  f.picked_symbol = 3;
  EXPECT_EQ(fill_image_at(15.0, 15.0), 0);
  EXPECT_EQ(get_image_edited(), 0);
  f.picked_symbol = 0;  // nothing under the point
  f.image_slot = i + 1;
  EXPECT_EQ(fill_image_at(15.0, 15.0), 0);
  f.picked_symbol = 3;
  EXPECT_EQ(fill_image_at(15.0, 15.0), 1);  // column 1, row 1 from the bottom: image row 2
  EXPECT_EQ(at(i, 1, 2) , qRgb(192, 192, 192) & 0xffffff);
  EXPECT_EQ(get_image_edited(), 1);
}
