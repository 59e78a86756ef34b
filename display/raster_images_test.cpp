// Raster images: the image table, the raster drawer and the raster symbols,
// checked by the pixels they leave in the 64 x 48 view (one pixel per
// drawing unit, world origin at pixel 0, 0).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/display_commands.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/imaging_settings.h"
#include "display/raster_images.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "display/testing/display_fixture.h"
#include "geometry/fakes/print_fakes_page.h"
#include "geometry/fakes/view_fake_log.h"
#include "graphics/drag_capture.h"
#include "graphics/fakes/device_fakes.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/fakes/files_fakes.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/testing/message_names.h"
#include "runtime/trace.h"

namespace {

// These carry no alpha byte, so a value read straight from QImage::pixel has to be masked with
// 0xffffff before it is compared with them.
constexpr QRgb kRed = 0xff0000, kBlue = 0x0000ff, kGreen = 0x00ff00, kWhite = 0xffffff, kBlack = 0;

// Gives each test an empty text store, an empty image table and default imaging settings, with the
// trace captured so that messages can be checked. Tests create symbols with raster(), draw them by
// number, then look at the view's pixels, the stored record and the table slot.
class RasterImages : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    reset_text_store();
    XJTEXT = XjTextBlock{};
    // Symbol numbering starts again, so the first symbol of a test is number 1. Several tests
    // count on this when they pass 1 as the first symbol of a range or edit record 1 directly.
    XJCONT.highest[kSymbol - 1] = 0;
    free_loaded_images();
    imaging_settings = ImagingSettings{};
    image_invert_state = 0;
    raster_symbol_state = RasterSymbolState{};
    last_imported_entity = LastImportedEntity{};
    g_ufexsa_result = 0;  // files are found where they are named
    app_fakes.no_error_boxes = 1;
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    // The image table and the fakes are globals that outlive the fixture, so what SetUp or a test
    // changed in them is put back here before the base class tears down.
    free_loaded_images();
    g_ufexsa_result = 1;
    app_fakes.no_error_boxes = 0;
    graphics_device.white_background = 1;
    DisplayTest::TearDown();
  }

  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

  // 16 x 8: left half red, right half blue, top row green.
  std::string picture(const char* name = "p.png") const {
    // The format follows from the suffix of the name, and PNG is lossless, so the exact colours
    // can be expected after loading. An existing file of the same name is overwritten, which one
    // test uses to repair a bad file.
    QImage image(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) image.setPixel(x, y, y == 0 ? qRgb(0, 255, 0) : x < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    image.save(QString::fromStdString(file(name)));
    return file(name);
  }
  // A 1-bit image: black left half on white, as BMP or (photometric 1) TIFF.
  std::string bilevel_bmp() const {
    QImage image(16, 4, QImage::Format_Mono);
    // Index 0 is white and index 1 black, so filling with 0 gives white paper and setting a pixel
    // to 1 puts ink on it.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) image.setPixel(x, y, 1);
    image.save(QString::fromStdString(file("b.bmp")));
    return file("b.bmp");
  }
  std::string bilevel_tiff_min_is_black() const {
    const std::string path = file("b.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
    uint8_t row[2] = {0x00, 0xff};  // left half black (0), right half white
    // One bit per pixel makes the 16 pixels of a row two bytes, the first byte holding the left
    // eight. The same two bytes serve all four rows.
    for (uint32_t y = 0; y < 4; ++y) TIFFWriteScanline(tif, row, y, 0);
    TIFFClose(tif);
    return path;
  }

  // A raster symbol of the file with its box, created as the import does.
  static int32_t raster(const std::string& path, double x, double y, double w, double h, int32_t pw, int32_t ph,
                        int32_t image_flags = 0, double angle = 0.0) {
    // A new symbol number is taken and its record written before the path goes into string slot 1
    // and STORE_BITMAP completes the symbol. Slot 0 means that no image is loaded yet; the first
    // draw does that. Flag 4 keeps the store from changing the view, so the pixel positions the
    // tests expect stay valid.
    int32_t ierr = 0, n = 0;
    SYMINC(ierr, n);
    GSTSTR(n);
    PSTSTR(n);
    put_cstring(1, path.c_str());
    int32_t slot = 0, flags = 1 | 4, page = 1, pages = 1, xdata = 0;
    STORE_BITMAP(x, y, w, h, pw, ph, slot, flags, image_flags, angle, page, pages, xdata);
    return n;
  }
  static void draw(int32_t n) { DRAW_BITMAP(n); }
  // Returns a copy, so changing it does not reach the store. A test that edits a record calls
  // GSTSTR, changes XJTEXT.rec and writes it back with PSTSTR. Each call also replaces what XJTEXT
  // held.
  static SymbolRecord record(int32_t n) {
    GSTSTR(n);
    return XJTEXT.rec;
  }
  // Slot numbers in a record count from 1, with 0 for no image, while image_slot_at counts from 0.
  // Hence the slot - 1 wherever a test goes from one to the other.
  static int32_t slot_of(int32_t n) { return record(n).word(symbol_word::kPoint1); }
  static int32_t flags_of(int32_t n) { return record(n).word(symbol_word::kImageFlags); }
  static void clear_view() {
    graphics_device.front.fill(Qt::white);
  }

  // One directory per test object; it is deleted with its files when the test ends.
  QTemporaryDir dir;
};

// ---- The image table -------------------------------------------------------------

TEST_F(RasterImages, TheTableGrowsByFiveAndReusesFreedSlots) {
  const std::string path = picture();
  int32_t mode = 0, status = 0;
  // Loading the same file again does not share a slot: five loads of one path fill slots 1 to 5,
  // which is the whole first block.
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(load_image_file(path.c_str(), 0, mode, 0.0, 1, status), i);
  EXPECT_EQ(image_table_capacity(), 5);
  // The sixth load finds no free slot, so the table grows from 5 to 10 entries.
  EXPECT_EQ(load_image_file(path.c_str(), 0, mode, 0.0, 1, status), 6);
  EXPECT_EQ(image_table_capacity(), 10);
  // The handle is passed by reference and set to 0 when the image is freed, so the caller cannot
  // go on using the old number.
  int32_t second = 2;
  free_image_handle(second);
  EXPECT_EQ(second, 0);
  // The freed slot 2 is taken before the unused slot 7, and the count stays at 6 because no slot
  // was added.
  EXPECT_EQ(load_image_file(path.c_str(), 0, mode, 0.0, 1, status), 2);
  EXPECT_EQ(image_table_count(), 6);
  free_loaded_images();
  EXPECT_EQ(image_table_capacity(), 0);
}

TEST_F(RasterImages, AFailedLoadShowsTheErrorAndLeavesTheSlotFree) {
  std::ofstream(file("junk.png")) << "no image";
  int32_t mode = 0, status = 0;
  // Failure shows in two ways: the returned slot is 0 and the status is -1. The message on the
  // trace carries a different number, error code -2.
  EXPECT_EQ(load_image_file(file("junk.png").c_str(), 0, mode, 0.0, 1, status), 0);
  EXPECT_EQ(status, -1);
  const std::string trace = ctrace_capture_take();
  EXPECT_NE(trace.find("Could not load image: " + file("junk.png") + "\n\nError code -2"), std::string::npos)
      << trace;
  const std::string path = picture();
  // A good load straight afterwards gets slot 1, so the failed one used up nothing, and the status
  // goes back to 0.
  EXPECT_EQ(load_image_file(path.c_str(), 0, mode, 0.0, 1, status), 1) << "the failed load's slot is taken";
  EXPECT_EQ(status, 0);
}

TEST_F(RasterImages, InformationWithoutResolutionGives300Dpi) {
  // A BMP whose header gives no pixels per metre.
  QImage image(16, 8, QImage::Format_RGB32);
  // Qt may write a resolution into the BMP, so the header is patched after saving. Bytes 38 to 45
  // are the horizontal and vertical pixels per metre, four bytes each, and both become 0. Opening
  // for reading and writing keeps the rest of the file.
  image.fill(Qt::red);
  const std::string path = file("nodpi.bmp");
  image.save(QString::fromStdString(path));
  {
    std::fstream patch(path, std::ios::in | std::ios::out | std::ios::binary);
    patch.seekp(38);
    patch.write("\0\0\0\0\0\0\0\0", 8);
  }
  // The start value is neither success nor an error the test expects, so a status of 0 afterwards
  // must have been written by the load.
  int32_t status = -5;
  const int32_t slot = load_image_page(path.c_str(), 1, status);
  EXPECT_EQ(status, 0);
  int32_t w = 0, h = 0, fw = 0, fh = 0, xres = 0, yres = 0, bpp = 0;
  EXPECT_EQ(get_image_info(slot, w, h, fw, fh, xres, yres, bpp), 0);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(fw, 16);
  EXPECT_EQ(xres, 300);
  EXPECT_EQ(yres, 300);
  // The result is 1 for the BMP and for a file that does not exist alike, so it cannot be used to
  // find out whether a file is there.
  EXPECT_EQ(get_image_file_info(path.c_str()), 1);
  EXPECT_EQ(get_image_file_info(file("none.tif").c_str()), 1);
  EXPECT_NE(ctrace_capture_take().find("error in ini\n"), std::string::npos);
  int32_t page = 1, slot_out = 0;
  double wmm = 0.0, hmm = 0.0;
  get_image_page_size_c(path.c_str(), page, w, h, wmm, hmm, slot_out);
  // At the assumed 300 dots per inch, 16 pixels are 16 * 25.4 / 300, about 1.355 mm. The query
  // leaves the slot at 0, and the aspect ratio passed on is height over width, 8 / 16 = 0.5.
  EXPECT_NEAR(wmm, 16 * 25.4 / 300, 1e-9);
  EXPECT_EQ(slot_out, 0);
  EXPECT_DOUBLE_EQ(fake_display_services().aspect_ratio, 0.5);
}

TEST_F(RasterImages, BilevelImagesAreInvertedForABlackBackgroundUnlessTheirTagSaysSo) {
  // The mode reports what the load did to a 1-bit image: 3 for inverted, 2 for left as it is. In
  // the first case the black left half comes out light on a black background; a white background,
  // the keep argument or the TIFF's own tag each prevent that.
  struct Case {
    const char* what;
    std::string path;
    int32_t white, keep;
    int32_t mode;
    bool left_dark;
  } cases[] = {
      {"BMP on black", bilevel_bmp(), 0, 0, 3, false},
      {"BMP on white", bilevel_bmp(), 1, 0, 2, true},
      {"BMP kept", bilevel_bmp(), 0, 1, 2, true},
      {"TIFF 0 is black", bilevel_tiff_min_is_black(), 0, 0, 2, true},
  };
  for (const Case& c : cases) {
    graphics_device.white_background = c.white;
    int32_t mode = 0, status = 0;
    const int32_t slot = load_image_file(c.path.c_str(), c.keep, mode, 0.0, 1, status);
    ASSERT_GT(slot, 0) << c.what;
    EXPECT_EQ(mode, c.mode) << c.what;
    // The bitmap must still have one bit per pixel after an inversion. Its first pixel lies in the
    // half drawn black, so a grey value below 128 there means the image was not inverted.
    const QImage& bitmap = image_slot_at(slot - 1).bitmap;
    EXPECT_EQ(image_bits_per_pixel(bitmap), 1) << c.what;
    EXPECT_EQ(qGray(bitmap.pixel(0, 0)) < 128, c.left_dark) << c.what;
  }
  // A colour image leaves the report alone.
  int32_t mode = 77, status = 0;
  load_image_file(picture().c_str(), 0, mode, 0.0, 1, status);
  EXPECT_EQ(mode, 77);
}

TEST_F(RasterImages, LoadingTurnsByTheAngleAndGreysInBlackAndWhite) {
  const std::string path = picture();
  int32_t mode = 0, status = 0;
  // 0.0001 radians is about 0.0057 degrees, which counts as no turn, so the bitmap keeps its 16 x
  // 8 size.
  int32_t slot = load_image_file(path.c_str(), 0, mode, 0.0001, 1, status);
  EXPECT_EQ(image_slot_at(slot - 1).bitmap.size(), QSize(16, 8)) << "below a hundredth of a degree";
  slot = load_image_file(path.c_str(), 0, mode, M_PI / 2, 1, status);
  const QImage& turned = image_slot_at(slot - 1).bitmap;
  ASSERT_EQ(turned.size(), QSize(8, 16));
  // A quarter turn anticlockwise: the green top row becomes the left column,
  // the red left half the bottom.
  EXPECT_EQ(turned.pixel(0, 8) & 0xffffff, kGreen);
  // Picture pixel (x, y) moves to (y, 15 - x). So (4, 15) shows picture pixel (0, 4), which is
  // red, and (4, 0) shows (15, 4), which is blue.
  EXPECT_EQ(turned.pixel(4, 15) & 0xffffff, kRed);
  EXPECT_EQ(turned.pixel(4, 0) & 0xffffff, kBlue);

  // Grey conversion at load needs both switches, black and white display and greyscale images. The
  // three loads try both on, then only the first, then only the second, and just the first load
  // gives an 8-bit grey bitmap.
  graphics_device.black_white = 1;
  slot = load_image_file(path.c_str(), 0, mode, 0.0, 1, status);
  EXPECT_EQ(image_slot_at(slot - 1).bitmap.format(), QImage::Format_Grayscale8);
  imaging_settings.greyscale_images = 0;
  slot = load_image_file(path.c_str(), 0, mode, 0.0, 1, status);
  EXPECT_NE(image_slot_at(slot - 1).bitmap.format(), QImage::Format_Grayscale8);
  graphics_device.black_white = 0;
  imaging_settings.greyscale_images = 1;
  slot = load_image_file(path.c_str(), 0, mode, 0.0, 1, status);
  EXPECT_NE(image_slot_at(slot - 1).bitmap.format(), QImage::Format_Grayscale8);
}

// ---- Drawing ---------------------------------------------------------------------

TEST_F(RasterImages, AnImageIsPaintedInItsBoxAndKeptLoaded) {
  // The box covers view pixels x 10 to 25 and y 10 to 17 at one image pixel per view pixel. The
  // view's y runs upwards, so the image's first row lands at y = 17.
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  EXPECT_EQ(INQ_HAS_BITMAPS(), 1);
  EXPECT_EQ(slot_of(n), 0) << "created without a loaded image";
  draw(n);
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(at(17, 11), kRed);
  EXPECT_EQ(at(18, 11), kBlue);
  EXPECT_EQ(at(25, 10), kBlue);
  EXPECT_EQ(at(12, 17), kGreen) << "the first row is the top";
  // The four white checks after this one lie one pixel outside each side of the box, so an image
  // shifted or stretched by a pixel would fail here.
  EXPECT_EQ(at(9, 10), kWhite);
  EXPECT_EQ(at(26, 10), kWhite);
  EXPECT_EQ(at(12, 18), kWhite);
  EXPECT_EQ(at(12, 9), kWhite);
  EXPECT_EQ(slot_of(n), 1);
  EXPECT_EQ(record(n).word(symbol_word::kImageWord), 1) << "level normalised at the first load";
  // The slot number was written into the stored record by the first draw. The second draw finds it
  // there, so the table still holds one image.
  draw(n);
  EXPECT_EQ(slot_of(n), 1) << "the next draw uses the loaded image";
  EXPECT_EQ(image_table_count(), 1);

  // Twice the size: each image pixel covers 2 x 2 view pixels.
  const int32_t big = raster(picture(), 30, 2, 32, 16, 16, 8);
  // Image columns 0 to 7 cover view pixels 30 to 45, so blue starts at 46. The green row takes the
  // top two view rows, 16 and 17, which leaves 15 red.
  draw(big);
  EXPECT_EQ(at(30, 2), kRed);
  EXPECT_EQ(at(45, 3), kRed);
  EXPECT_EQ(at(46, 3), kBlue);
  EXPECT_EQ(at(40, 16), kGreen);
  EXPECT_EQ(at(40, 15), kRed);
}

TEST_F(RasterImages, OnlyTheVisiblePartOfALargeImageIsTransferred) {
  // 1000 x 500, each column's own colour; its box lies half outside the view
  // on the left.
  QImage wide(1000, 500, QImage::Format_RGB32);
  // More than 256 columns need two colour channels to stay distinct: red holds the column modulo
  // 256 and green the number of full 256s. The fixed blue value is the same everywhere.
  for (int x = 0; x < 1000; ++x)
    for (int y = 0; y < 500; ++y) wide.setPixel(x, y, qRgb(x % 256, x / 256, 7));
  wide.save(dir.filePath("wide.png"));
  const int32_t n = raster(file("wide.png"), -500, 0, 1000, 500, 1000, 500);
  draw(n);
  // The box starts at -500, so view pixel x shows image column 500 + x. For x = 31 that is column
  // 531, with red 19 and green 2. A wrong source offset would show another column's colour.
  for (int32_t x : {0, 1, 31, 63}) {
    const int32_t column = 500 + x;
    EXPECT_EQ(at(x, 20), static_cast<QRgb>((column % 256) << 16 | (column / 256) << 8 | 7)) << x;
  }
}

TEST_F(RasterImages, TheBitmapFollowsThePlanRotationByQuarterTurns) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  // The first draw loads the bitmap unturned. The later draws work on this loaded bitmap and do
  // not read the file again.
  draw(n);
  fake_display_services().view_rotation = 90;
  draw(n);
  // The turn already applied is kept in the image flags. The next draw compares it with the view's
  // rotation, which is why a second draw at 90 degrees leaves the 8 x 16 bitmap alone.
  EXPECT_EQ(flags_of(n) & image_flag::kTurns, image_flag::kTurn90);
  EXPECT_EQ(image_slot_at(0).bitmap.size(), QSize(8, 16));
  draw(n);
  EXPECT_EQ(image_slot_at(0).bitmap.size(), QSize(8, 16)) << "not turned again";
  fake_display_services().view_rotation = 0;
  draw(n);
  EXPECT_EQ(flags_of(n) & image_flag::kTurns, 0);
  EXPECT_EQ(image_slot_at(0).bitmap.size(), QSize(16, 8));
  // Without clearing, pixels left by the first draw could pass the checks. The repaint shows that
  // turning by 90 degrees and back returns every tested colour to its place.
  clear_view();
  draw(n);
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(at(12, 17), kGreen);
  fake_display_services().view_rotation = 0;
}

TEST_F(RasterImages, InvertGoesThroughItsFourStates) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  draw(n);
  // Code 7 switches between the two resting states, from 0 to 2 here and from 2 back to 0 further
  // down. States 1 and 3 are set by hand, because they are the passing ones in which a draw
  // changes the image.
  int32_t invert = 7;
  set_image_display_mode(invert);
  EXPECT_EQ(image_invert_state, 2);
  // What the image redraw did between: state 1 inverts each image once.
  image_invert_state = 1;
  draw(n);
  // The flag in the record tells the next draw that this image has been inverted. Red ff0000
  // becomes 00ffff, and in state 2 another draw leaves it so.
  EXPECT_EQ(flags_of(n) & image_flag::kInverted, image_flag::kInverted);
  EXPECT_EQ(at(10, 10), 0x00ffffu);
  image_invert_state = 2;
  draw(n);
  EXPECT_EQ(at(10, 10), 0x00ffffu) << "inverted once only";
  set_image_display_mode(invert);
  EXPECT_EQ(image_invert_state, 0);
  // State 3 undoes the inversion for an image whose flag is set and clears the flag, so the
  // original red comes back.
  image_invert_state = 3;
  draw(n);
  EXPECT_EQ(flags_of(n) & image_flag::kInverted, 0);
  EXPECT_EQ(at(10, 10), kRed);
  image_invert_state = 0;

  // An image stored as inverted is inverted when it is loaded again, and the
  // state becomes 2.
  int32_t all = 1, last = XJCONT.highest[kSymbol - 1];
  // The flag is set in the stored record, not by a draw. Clearing the handles puts the slot to 0
  // but keeps this flag, so the draw must load from the file and apply the inversion then.
  GSTSTR(all);
  XJTEXT.rec.word(symbol_word::kImageFlags) |= image_flag::kInverted;
  PSTSTR(all);
  CLEAR_BITMAP_HANDLES(all, last);
  draw(all);
  EXPECT_EQ(at(10, 10), 0x00ffffu);
  EXPECT_EQ(image_invert_state, 2);
}

TEST_F(RasterImages, DisplayModesAreKeptAndMarked) {
  QTemporaryDir home;
  // Settings are written to a file in a temporary directory, so the test neither reads nor changes
  // a user's own settings.
  ini_set_file(home.filePath("user.ini").toUtf8().constData());
  int32_t code = 5;
  // Code 5 turns smoothing on with level 2. The radio mark is the offset from item 156, and the
  // item is 157 + 2 = 159, hence 3.
  set_image_display_mode(code);
  EXPECT_EQ(imaging_settings.smoothing, 1);
  EXPECT_EQ(imaging_settings.level, 2);
  EXPECT_EQ(fake_display_services().image_menu_mark, 3);
  ini_set_section("Imaging");
  // The default of -1 is returned for a missing key, so these values prove that the settings were
  // written as well as set in memory.
  EXPECT_EQ(ini_get_int("Dark", -1), 2);
  EXPECT_EQ(ini_get_int("Displaymode", -1), 1);
  // The mark is preset to -1 so that a call which marks nothing can be told from one that marks an
  // item again.
  fake_display_services().image_menu_mark = -1;
  code = 6;
  set_image_display_mode(code);
  EXPECT_EQ(imaging_settings.level, 3);
  EXPECT_EQ(fake_display_services().image_menu_mark, -1) << "level 3 marks no item";
  // Code 1 switches smoothing off, which marks item 156 itself, offset 0.
  code = 1;
  set_image_display_mode(code);
  EXPECT_EQ(imaging_settings.smoothing, 0);
  EXPECT_EQ(fake_display_services().image_menu_mark, 0);
}

TEST_F(RasterImages, SmoothedBilevelImagesArePaintedWithTheirLevel) {
  // A 1-bit image of thin lines shrunk to half: Fast Draw keeps pure black
  // and white, smoothing gives greys, Dark (and level 3) darker ones than Light.
  QImage lines(32, 32, QImage::Format_Mono);
  // Every fourth column is black. At half size, view pixel 0 covers columns 0 and 1, one black and
  // one white, so smoothing has to give a grey there.
  lines.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  lines.fill(0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; x += 4) lines.setPixel(x, y, 1);
  lines.save(dir.filePath("lines.bmp"));
  // Each call empties the table and makes a new symbol, so every level starts from the file and
  // image_slot_at(0) afterwards is the image just drawn.
  auto grey_at_level = [&](int32_t smoothing, int32_t level) {
    free_loaded_images();
    imaging_settings.smoothing = smoothing;
    imaging_settings.level = level;
    const int32_t n = raster(file("lines.bmp"), 0, 0, 16, 16, 32, 32);
    draw(n);
    return qGray(graphics_device.front.pixel(to_device_x(0), to_device_y(0)));
  };
  const int fast = grey_at_level(0, 1);
  EXPECT_TRUE(fast == 0 || fast == 255);
  EXPECT_EQ(image_slot_at(0).painted_bpp, 1);
  EXPECT_EQ(image_bits_per_pixel(image_slot_at(0).bitmap), 1) << "Fast Draw leaves the 1-bit bitmap";
  const int light = grey_at_level(1, 0), normal = grey_at_level(1, 1), dark = grey_at_level(1, 2);
  // This looks at the image left by the last call, level 2. The smoothed paint has put an 8-bit
  // bitmap in place of the 1-bit one, while painted_bpp still gives the depth the image was loaded
  // with.
  EXPECT_EQ(image_slot_at(0).painted_bpp, 1);
  EXPECT_EQ(image_bits_per_pixel(image_slot_at(0).bitmap), 8);
  EXPECT_GT(light, normal);
  EXPECT_GT(normal, dark);
  EXPECT_GT(normal, 0);
  EXPECT_LT(normal, 255);
  // Level 3 paints exactly like level 2; the difference lies in the menu, where level 3 marks no
  // item.
  EXPECT_EQ(grey_at_level(1, 3), dark);
}

TEST_F(RasterImages, AClippedImageWithoutItsCurveIsPaintedWholeWithATraceLine) {
  // The symbol is flagged as clipped but its clip curve word is 0. The draw reports this on the
  // trace and paints without a clip, so both opposite corners of the box show the image.
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8, image_flag::kClipped);
  EXPECT_EQ(record(n).word(symbol_word::kClipCurve), 0);
  // Taking the trace empties it, so the text found after the draw comes from the draw alone.
  ctrace_capture_take();
  draw(n);
  EXPECT_NE(ctrace_capture_take().find("ERROR:???:lclip_poly==0\n"), std::string::npos);
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(at(25, 17), kGreen);
}

// An image of a drawing placed by its own axes is loaded as its file holds
// it and turned (about its corner) and mirrored as it is painted: nothing
// outside its own rectangle is painted, and its extents hold the turned box.
TEST_F(RasterImages, AnImagePlacedByItsAxesIsTurnedAndMirroredAsItIsPainted) {
  struct Case {
    const char* what;
    double x, y, angle;
    int32_t flags;
    int32_t red[2], blue[2], green[2];  // the left half, the right half, the top row
    int32_t outside[2][2];
    double extents[4];  // xmax, xmin, ymax, ymin
  };
  const double quarter = std::acos(-1.0) / 2;
  // The corner stays put and the width runs along the angle. With a quarter turn at (30, 10) the
  // width goes up to y = 26 and the height left to x = 22, so the top row is found at x = 22.
  // Mirrored, the height goes to the other side, right to x = 38.
  const Case cases[] = {
      {"a quarter turn", 30, 10, quarter, 0, {27, 12}, {27, 22}, {22, 12}, {{30, 12}, {21, 12}}, {30, 22, 26, 10}},
      {"mirrored", 10, 30, 0, image_flag::kMirrored, {12, 27}, {20, 27}, {12, 22}, {{12, 30}, {12, 21}},
       {26, 10, 30, 22}},
      {"mirrored and a quarter turn", 30, 10, quarter, image_flag::kMirrored, {33, 12}, {33, 22}, {37, 12},
       {{29, 12}, {39, 12}}, {38, 30, 26, 10}},
  };
  for (const Case& c : cases) {
    clear_view();
    const int32_t n = raster(picture(), c.x, c.y, 16, 8, 16, 8, image_flag::kOwnAxes | c.flags, c.angle);
    const SymbolRecord r = record(n);
    // Each extent is a double taking two words, hence the step of 2. They are read before the
    // draw, so it is the store that works out the bounds of the turned box.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.dbl(symbol_word::kExtents + 2 * i), c.extents[i], 1e-3) << c.what;
    draw(n);
    EXPECT_EQ(at(c.red[0], c.red[1]), kRed) << c.what;
    EXPECT_EQ(at(c.blue[0], c.blue[1]), kBlue) << c.what;
    EXPECT_EQ(at(c.green[0], c.green[1]), kGreen) << c.what;
    for (const auto& o : c.outside) EXPECT_EQ(at(o[0], o[1]), kWhite) << c.what << " at " << o[0] << ", " << o[1];
    // The bitmap keeps the file's 16 x 8 size even for a quarter turn, because the turn and the
    // mirroring happen while painting. The two placement bits must survive the draw, or the next
    // one would treat the box as upright.
    EXPECT_EQ(image_slot_at(slot_of(n) - 1).bitmap.size(), QSize(16, 8)) << c.what << ": loaded unturned";
    EXPECT_EQ(flags_of(n) & (image_flag::kOwnAxes | image_flag::kMirrored), image_flag::kOwnAxes | c.flags)
        << c.what << ": kept by the draw";
  }
}

// ---- Symbols -------------------------------------------------------------------------

TEST_F(RasterImages, StoringAnImageSetsTheViewAsTheStartUpViewAndItsFlagsAsk) {
  // flags: bit 1 fit to the extents, bit 2 leave the view; start-up view 5
  // (the command line's "/zq=") asks for the drawing's first view instead.
  struct Case {
    int32_t startup, flags;
    const char* view;  // the view call made, "" none
    int32_t one_to_one;
  };
  // Flag 4 wins over everything, even start-up view 5. Without it, view 5 overrides the fit asked
  // for by flag 2, while view 3 does not. Only the plain case, with no start-up view and no flag,
  // goes to one to one.
  const Case cases[] = {{-1, 0, "VWSCALE1TO1", 1}, {-1, 2, "XJZOOM -1", 0}, {5, 0, "ZOOM_INITIAL_VIEW", 0},
                        {5, 2, "ZOOM_INITIAL_VIEW", 0}, {3, 2, "XJZOOM -1", 0}, {5, 4, "", 0},
                        {-1, 4, "", 0}};
  const std::string path = picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startup) + " " + std::to_string(c.flags));
    fake_display_services().startup_zoom_mode = c.startup;
    // Preset to 1 so that the cases expecting 0 show that the store cleared it, not that it was
    // never set.
    raster_symbol_state.zoom_1to1 = 1;
    view_fake_log().clear();
    ctrace_capture_take();
    int32_t ierr = 0, n = 0;
    SYMINC(ierr, n);
    GSTSTR(n);
    PSTSTR(n);
    put_cstring(1, path.c_str());
    double x = 0, y = 0, w = 16, h = 8, angle = 0;
    int32_t pw = 16, ph = 8, slot = 0, flags = 1 | c.flags, image_flags = 0, page = 1, pages = 1, xdata = 0;
    STORE_BITMAP(x, y, w, h, pw, ph, slot, flags, image_flags, angle, page, pages, xdata);
    // View calls may be logged in the captured trace or in the view's own log, so both are joined
    // into one text. Each of the three names is then looked for, which also catches a second,
    // unwanted view call.
    std::string calls = ctrace_capture_take();
    for (const std::string& call : view_fake_log()) calls += call + "\n";
    for (const char* view : {"VWSCALE1TO1", "XJZOOM -1", "ZOOM_INITIAL_VIEW"})
      EXPECT_EQ(calls.find(view) != std::string::npos, std::string(c.view) == view) << view << " in " << calls;
    EXPECT_EQ(raster_symbol_state.zoom_1to1, c.one_to_one);
    EXPECT_EQ(last_imported_entity.number, n);
  }
}

// The image's extended data (its hyperlink among it) goes to the new symbol,
// after the symbol is complete.
TEST_F(RasterImages, AStoredImageTakesTheExtendedDataOfItsEntity) {
  ctrace_capture_take();
  // The helper passes 0 for the extended data, and the trace line shows that value with the new
  // symbol's number.
  const int32_t n = raster(picture(), 0, 0, 16, 8, 16, 8);
  EXPECT_NE(ctrace_capture_take().find("attach_symbol_extra_data 0 " + std::to_string(n) + "\n"), std::string::npos);
  int32_t ierr = 0, m = 0;
  // The second symbol is stored by hand because raster() has no argument for the extended data.
  // The value 1 must arrive together with this symbol's number, not the earlier one's.
  SYMINC(ierr, m);
  GSTSTR(m);
  PSTSTR(m);
  put_cstring(1, picture().c_str());
  double x = 0, y = 0, w = 16, h = 8, angle = 0;
  int32_t pw = 16, ph = 8, slot = 0, flags = 1 | 4, image_flags = 0, page = 1, pages = 1, xdata = 1;
  STORE_BITMAP(x, y, w, h, pw, ph, slot, flags, image_flags, angle, page, pages, xdata);
  EXPECT_NE(ctrace_capture_take().find("attach_symbol_extra_data 1 " + std::to_string(m) + "\n"), std::string::npos);
}

TEST_F(RasterImages, WalkersSkipInactiveImagesAndLayersThatAreOff) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  int32_t first = 1, last = XJCONT.highest[kSymbol - 1], stop = 0;
  int32_t layer = 1;
  *XJLAY0.state_entry(layer) &= ~kLayerShown;
  // The walker checks the layer before it draws. A draw by number does not, so the same symbol on
  // the same switched-off layer appears with draw(n).
  DRAW_BITMAPS(first, last, stop);
  EXPECT_EQ(at(10, 10), kWhite) << "layer off: not walked";
  draw(n);
  EXPECT_EQ(at(10, 10), kRed) << "drawn when asked for by number";
  *XJLAY0.state_entry(layer) |= kLayerShown;
  // The draw by number left the image in the view; it is wiped so that the red seen next comes
  // from the walker.
  clear_view();
  DRAW_BITMAPS(first, last, stop);
  EXPECT_EQ(at(10, 10), kRed);

  GSTSTR(first);
  // A negated code marks a symbol inactive while its record stays. Both the drawing walker and
  // DESTROY_BITMAPS must pass it by, so its code and its loaded slot are unchanged at the end.
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeImage;
  PSTSTR(first);
  clear_view();
  DRAW_BITMAPS(first, last, stop);
  EXPECT_EQ(at(10, 10), kWhite) << "inactive: not drawn";
  int32_t mode = 0;
  DESTROY_BITMAPS(mode);
  EXPECT_EQ(record(n).word(symbol_word::kCode), -kCodeImage) << "inactive: not destroyed";
  EXPECT_EQ(slot_of(n), 1);
}

TEST_F(RasterImages, DestroyFreesTheImagesAndClearHandlesForgetsThem) {
  const int32_t a = raster(picture(), 10, 10, 16, 8, 16, 8);
  int32_t b = raster(picture("q.png"), 30, 10, 16, 8, 16, 8);
  draw(a);
  draw(b);
  GSTSTR(b);
  // All drawer bits and some of the file's depth bits are set to see which survive. The result
  // 0x101 is the clip bit 1 plus the inverted bit 256; turns, load marks and depth go, since they
  // describe the bitmap being forgotten.
  XJTEXT.rec.word(symbol_word::kImageFlags) = 0x1ff | (3 << 9);
  PSTSTR(b);
  int32_t first = 1, last = XJCONT.highest[kSymbol - 1];
  CLEAR_BITMAP_HANDLES(first, last);
  EXPECT_EQ(flags_of(b), 0x101);
  EXPECT_EQ(slot_of(a), 0);
  EXPECT_EQ(slot_of(b), 0);
  // Only the slot words in the records were zeroed. The pixels stay in the table until
  // clear_images is called, so the two calls belong together, or the images stay behind with no
  // record pointing to them.
  EXPECT_FALSE(image_slot_at(0).bitmap.isNull()) << "the images are freed by the caller";
  clear_images();

  draw(a);
  draw(b);
  EXPECT_GT(slot_of(a), 0);
  int32_t mode = 0;
  // Unlike clearing the handles, this removes the symbols and frees their pixels. Table entries
  // may remain, so every slot is checked for an empty bitmap instead of checking the count.
  DESTROY_BITMAPS(mode);
  EXPECT_EQ(record(a).word(symbol_word::kCode), 0) << "removed";
  for (int32_t i = 0; i < image_table_count(); ++i) {
    if (!image_slot_at(i).bitmap.isNull()) ADD_FAILURE() << "slot " << i << " still holds pixels";
  }
}

TEST_F(RasterImages, TheDragPreviewDrawsTheUnrotatedOutlineOnly) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8, 0, 0.5);
  // With the capture's count at 0 the draw takes the preview path and never reaches the loader, so
  // both the symbol's slot and the table count stay 0. The capture is reset afterwards so that it
  // does not carry over into other tests.
  drag_capture().count = 0;
  draw(n);
  drag_capture() = DragCapture{};
  EXPECT_EQ(slot_of(n), 0) << "no image loaded for the preview";
  EXPECT_EQ(image_table_count(), 0);
}

TEST_F(RasterImages, AnImageInAReferenceKeepsNoSlot) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  // A scale of 1 leaves the box as stored, so the usual pixel can be checked. The image is
  // painted, but its slot is not written to the record and its pixels are freed again. The flag is
  // cleared before record() is used.
  REFDRAW.in_ref_flag = 1;
  REFDRAW.ref_scale = 1.0;
  draw(n);
  REFDRAW.in_ref_flag = 0;
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(slot_of(n), 0);
  EXPECT_TRUE(image_slot_at(0).bitmap.isNull());
}

TEST_F(RasterImages, MissingAndUnloadableFilesDrawNothingAndAreTriedAgain) {
  const int32_t n = raster(file("gone.png"), 10, 10, 16, 8, 16, 8);
  // The fixture lets every file be found; 1 makes the search fail. The draw then stops before
  // loading, so the table stays empty.
  g_ufexsa_result = 1;
  draw(n);
  EXPECT_EQ(g_ufexsa_entry, 1) << "the search reports the missing file";
  EXPECT_EQ(image_table_count(), 0);
  EXPECT_EQ(at(10, 10), kWhite);

  g_ufexsa_result = 0;
  std::ofstream(file("bad.png")) << "not an image";
  // This file is found but cannot be read, so the failure comes from the loader. The user gets the
  // message with the path in the status messages as well as on the trace.
  const int32_t bad = raster(file("bad.png"), 10, 10, 16, 8, 16, 8);
  ctrace_capture_take();
  fake_device_world().status_messages.clear();
  draw(bad);
  EXPECT_EQ(slot_of(bad), 0);
  EXPECT_NE(ctrace_capture_take().find("Could not load image"), std::string::npos);
  std::string shown;
  for (const std::string& m : fake_device_world().status_messages) shown += m + "\n";
  EXPECT_NE(shown.find("File does not exist or cannot open:-"), std::string::npos) << shown;
  EXPECT_NE(shown.find(name_shown_alone(file("bad.png"))), std::string::npos) << "with the path: " << shown;
  // A valid picture now replaces the bad file under the same name. The failed draw left slot 0 in
  // the record, so the next draw loads again and needs no reset.
  picture("bad.png");
  draw(bad);
  EXPECT_GT(slot_of(bad), 0) << "tried again at the next draw";
  EXPECT_EQ(at(10, 10), kRed);
}

TEST_F(RasterImages, PrintingAnImageInvertedForTheScreenShowsItsOwnColoursAndLeavesTheScreensImage) {
  // A 1-bit image (black left half on white) inverted at load for the black
  // screen. On a PDF printer an inverted copy is painted; on other printers
  // the screen's form is painted by exclusive or, which gives the image's own
  // colours on white paper. The loaded image stays as the screen needs it.
  graphics_device.white_background = 0;
  // The background is black before the first draw, because the inversion is decided at load. The
  // image held for the screen is therefore white on the left and black on the right.
  const int32_t n = raster(bilevel_bmp(), 10, 10, 16, 4, 16, 4);
  draw(n);
  ASSERT_EQ(flags_of(n) & (image_flag::kBilevel | image_flag::kInvertedAtLoad),
            image_flag::kBilevel | image_flag::kInvertedAtLoad);
  // QImage shares its pixels until one side is changed, so this copy keeps the present contents
  // even if printing alters the bitmap in the slot.
  const QImage screen = image_slot_at(0).bitmap;
  clear_view();

  // The printer's page: the engine's pixel (x, y) lands at (x + 2, 30 - y),
  // so the image's box (10, 10)-(26, 14) covers page pixels x 12-27, y 16-19.
  QImage paper(40, 32, QImage::Format_RGB32);
  DeviceContext printer;
  printer.select_image(&paper);
  fake_display_services().printer_dc = &printer;
  fake_print_page = {2, 30};
  constexpr QRgb kTint = 0x2060a0;
  // The screen's form is ffffff on the left and 0 on the right. Exclusive or with the tint 2060a0
  // gives df9f5f on the left and leaves the tint on the right; on white paper it gives black and
  // white, the image's own colours.
  const struct {
    int32_t pdf;
    QRgb paper, left, right;  // the paper before, the image's halves after
  } cases[] = {
      {1, kWhite, kBlack, kWhite},
      {1, kTint, kBlack, kWhite},          // copied over whatever was there
      {0, kWhite, kBlack, kWhite},         // exclusive or on white paper
      {0, kTint, kTint ^ kWhite, kTint},   // exclusive or with the paper
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "PDF printer " << c.pdf << " paper " << std::hex << c.paper);
    paper.fill(c.paper);
    fake_display_services().pdf_printer = c.pdf;
    // Printing is switched on for this one draw only, so that a failed check later in the loop
    // does not leave it on.
    g_print_running = 1;
    draw(n);
    g_print_running = 0;
    auto page = [&](int x, int y) { return paper.pixel(x, y) & 0xffffff; };
    // Columns 12 and 19 are the outer pixels of the left half, 20 and 27 those of the right. The
    // points checked next lie one pixel outside the box and must keep the paper's colour.
    for (int y = 16; y <= 19; ++y) {
      EXPECT_EQ(page(12, y), c.left) << y;
      EXPECT_EQ(page(19, y), c.left) << y;
      EXPECT_EQ(page(20, y), c.right) << y;
      EXPECT_EQ(page(27, y), c.right) << y;
    }
    for (const auto& [x, y] : {std::pair{11, 17}, {28, 17}, {15, 15}, {15, 20}}) EXPECT_EQ(page(x, y), c.paper) << x << "," << y;
    // The bitmap and slot must come through each print unchanged. The view was cleared after the
    // screen draw, so white there means that the print painted nothing into it.
    EXPECT_EQ(image_slot_at(0).bitmap, screen);
    EXPECT_EQ(slot_of(n), 1);
    EXPECT_EQ(at(12, 11), kWhite) << "nothing reaches the view";
  }
  fake_display_services().pdf_printer = 0;
  // The device context is a local variable, so the global pointer to it must be dropped before the
  // test returns.
  fake_display_services().printer_dc = nullptr;
  fake_print_page = {};
}

// A scanned drawing shown four times smaller than its pixels: a 1-bit TIFF
// whose black is bit 0, with one-pixel lines (a row, a column, a diagonal)
// that picking one pixel of each 4 x 4 block would miss. Placed by the view
// or by its own axes, on the view and on the printer's page alike, each line
// keeps ink at every step of its length and the paper stays white.
TEST_F(RasterImages, AnImageShownSmallerThanItsPixelsKeepsItsThinLines) {
  const std::string path = file("lines.tif");
  {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 128u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 96u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 96u);
    // Rows start as all ones, which is white in this file, and ink clears single bits counted from
    // the left. For x = 20 that is byte 2, mask 80 shifted right by 4, which is 08.
    for (uint32_t y = 0; y < 96; ++y) {
      uint8_t row[16];
      std::fill(std::begin(row), std::end(row), uint8_t{0xff});  // white
      auto ink = [&row](uint32_t x) { row[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8))); };
      if (y == 40)
        for (uint32_t x = 8; x < 120; ++x) ink(x);
      if (y >= 8 && y < 88) ink(20);
      // Two neighbouring pixels... the row at y inks x = y - 1, so the diagonal runs from (40, 41)
      // to (94, 95), starting just below the horizontal line.
      if (y >= 41 && y < 96) ink(y - 1);  // pixels (x, x + 1)
      TIFFWriteScanline(tif, row, y, 0);
    }
    TIFFClose(tif);
  }
  // The box (10, 10)-(42, 34) in view pixels; picture pixel (x, y), rows
  // from the top, lies in view pixel (10 + x / 4, 33 - y / 4).
  const auto view_x = [](int x) { return 10 + x / 4; };
  const auto view_y = [](int y) { return 33 - y / 4; };
  const auto check = [&](const std::function<QRgb(int, int)>& pixel, const char* where) {
    SCOPED_TRACE(where);
    // The line may land one view pixel to either side after scaling, so three pixels across it are
    // searched. One of them has to be pure black; a grey does not count as ink.
    const auto inked_near = [&](int x, int y, bool across_x) {
      for (int d = -1; d <= 1; ++d)
        if ((pixel(x + (across_x ? d : 0), y + (across_x ? 0 : d)) & 0xffffff) == kBlack) return true;
      return false;
    };
    // A step of 4 picture pixels is one view pixel, so no gap along a line can slip through. The
    // horizontal line alone gives 28 checks, all at view row 33 - 40 / 4 = 23.
    for (int x = 8; x < 120; x += 4) EXPECT_TRUE(inked_near(view_x(x), view_y(40), false)) << "row at " << x;
    for (int y = 8; y < 88; y += 4) EXPECT_TRUE(inked_near(view_x(20), view_y(y), true)) << "column at " << y;
    for (int x = 40; x < 95; x += 4) EXPECT_TRUE(inked_near(view_x(x), view_y(x + 1), true)) << "diagonal at " << x;
    // These points lie at least two view pixels from every line, so thickening the lines too far
    // would blacken some of them.
    for (const auto& [x, y] : {std::pair{12, 12}, {36, 15}, {30, 31}, {12, 30}})
      EXPECT_EQ(pixel(view_x(x), view_y(y)) & 0xffffff, kWhite) << "paper at " << x << ", " << y;
  };
  QImage paper(80, 64, QImage::Format_RGB32);
  DeviceContext printer;
  printer.select_image(&paper);
  fake_print_page = {2, 60};  // engine pixel (x, y) on page pixel (x + 2, 59 - y)
  for (const int32_t own_axes : {0, image_flag::kOwnAxes}) {
    SCOPED_TRACE(own_axes ? "by its own axes" : "by the view");
    // Each placement starts with an empty table and a blank view, so neither the bitmap nor the
    // ink of the first pass can make the second one succeed.
    free_loaded_images();
    clear_view();
    const int32_t n = raster(path, 10, 10, 32, 24, 128, 96, own_axes);
    draw(n);
    check([this](int x, int y) { return at(x, y); }, "view");
    paper.fill(Qt::white);
    fake_display_services().printer_dc = &printer;
    g_print_running = 1;
    draw(n);
    g_print_running = 0;
    fake_display_services().printer_dc = nullptr;
    // The same checks run on the page. Its rows count downwards while the view's count upwards, so
    // the reader converts each view position before it fetches the pixel.
    check([&paper](int x, int y) { return paper.pixel(x + 2, 59 - y); }, "printer's page");
  }
  fake_print_page = {};
}

TEST_F(RasterImages, NothingIsDrawnWhileAFileIsRead) {
  const int32_t n = raster(picture(), 10, 10, 16, 8, 16, 8);
  // The switch is global, so it is put back right after the draw and before the checks.
  graphics_device.no_draw = 1;
  draw(n);
  graphics_device.no_draw = 0;
  EXPECT_EQ(at(10, 10), kWhite);
  // The state ends at 1 although no pixel was painted, so it must not be read as proof that the
  // image is visible.
  EXPECT_EQ(raster_symbol_state.bitmap_drawn, 1);
}

}  // namespace
