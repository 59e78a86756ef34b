// Saving images of the view: the format table, the writes, the command-line
// switches, the render into the save bitmap and the file-to-file conversion
// of a single raster document.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>

#include "display/fakes/image_saving_fakes.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "display/testing/display_fixture.h"
#include "graphics/device.h"
#include "graphics/device_context.h"
#include "graphics/fakes/input_fakes.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "graphics/upcalls.h"
#include "platform/imaging.h"
#include "platform/testing/tiff_tag.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/trace.h"

namespace {

class ImageSaving : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    image_saving_fakes() = ImageSavingFakes{};
    image_save_state = ImageSaveRequest{};
    save_bitmap = SaveBitmap{};
    set_image_edited(0);
    graphics_device.black_white = 0;
    app_fakes.no_error_boxes = 1;
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    image_saving_fakes() = ImageSavingFakes{};
    DisplayTest::TearDown();
  }
  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
  static QImage picture() {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int x = 0; x < 30; ++x) image.setPixel(x, 10, qRgb(0, 0, 255));
    return image;
  }
  static ImageFileInfo info_of(const std::string& path) {
    ImageFileInfo info;
    EXPECT_EQ(read_image_file_info(path, 1, info), 1) << path;
    return info;
  }
  QTemporaryDir dir;
};

}  // namespace

// Every format code and sub-type: the writer's code, and the format,
// compression, depth and quality our writer is given for it.
TEST_F(ImageSaving, EveryFormatAndSubtypeMapsToAWriterFormat) {
  struct Case {
    int32_t format, subtype, code;
    ImageFormat ours;
    ImageCompression compression;
    int32_t colour_bpp, grey_bpp, quality, written_bpp, writer_quality;
  };
  const Case cases[] = {
      {1, 0, 6, ImageFormat::Bmp, ImageCompression::None, 8, 1, 0, 8, -1},
      {1, 1, 84, ImageFormat::Bmp, ImageCompression::RunLength, 8, 1, 0, 8, -1},
      {2, 0, 3, ImageFormat::Tiff, ImageCompression::None, 24, 1, 0, 24, -1},
      {2, 1, 87, ImageFormat::Tiff, ImageCompression::PackBits, 24, 1, 0, 24, -1},
      {2, 2, 17, ImageFormat::Tiff, ImageCompression::Lzw, 24, 1, 0, 24, -1},
      {2, 3, 29, ImageFormat::Tiff, ImageCompression::CcittG4, 24, 1, 0, 1, -1},
      {3, 0, 10, ImageFormat::Jpeg, ImageCompression::None, 24, 8, 2, 24, 98},
      {3, 1, 10, ImageFormat::Jpeg, ImageCompression::None, 24, 8, 20, 24, 80},
      {3, 2, 10, ImageFormat::Jpeg, ImageCompression::None, 24, 8, 40, 24, 60},
      {3, -1, 10, ImageFormat::Jpeg, ImageCompression::None, 24, 8, 40, 24, 60},
      {3, 3, 10, ImageFormat::Jpeg, ImageCompression::None, 24, 8, 80, 24, 20},
      {4, 0, 50, ImageFormat::Cals, ImageCompression::None, 1, 1, 0, 1, -1},
      {4, 1, 130, ImageFormat::Cals, ImageCompression::None, 1, 1, 0, 1, -1},
      {4, 2, 131, ImageFormat::Cals, ImageCompression::None, 1, 1, 0, 1, -1},
      {4, 3, 129, ImageFormat::Cals, ImageCompression::None, 1, 1, 0, 1, -1},
      {5, 0, 2, ImageFormat::Gif, ImageCompression::None, 8, 1, 0, 8, -1},
      {6, 0, 75, ImageFormat::Png, ImageCompression::None, 24, 1, 0, 24, -1},
      {7, 0, 0, ImageFormat::Unknown, ImageCompression::None, 24, 1, 0, 24, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " sub-type " << c.subtype);
    EXPECT_EQ(library_format_code(c.format, c.subtype), c.code);
    EXPECT_EQ(default_bits_per_pixel(c.format, true), c.colour_bpp);
    EXPECT_EQ(default_bits_per_pixel(c.format, false), c.grey_bpp);
    EXPECT_EQ(library_quality(c.format, c.subtype), c.quality);
    const ImageWriteRequest r = writer_request(c.code, c.colour_bpp, c.quality);
    EXPECT_EQ(r.format, c.ours);
    EXPECT_EQ(r.compression, c.compression);
    EXPECT_EQ(r.bits_per_pixel, c.written_bpp);
    if (c.ours == ImageFormat::Jpeg) {
      EXPECT_EQ(r.quality, c.writer_quality);
    }
  }
  // PNG's maximum compression.
  EXPECT_EQ(writer_request(75, 24, 9).quality, 0);
}

// What the switches' formats write: 24-bit PNG in colour, a 1-bit G4 TIFF
// for TIFF sub-type 3, 1-bit CALS whatever the depth asked for, JPEG at the
// quality of its sub-type; a format outside 1..6 is refused without a word.
TEST_F(ImageSaving, SavedFilesHaveTheFormatsDepthAndCompression) {
  ASSERT_EQ(save_image_file(picture(), file("a.png"), 6, 0, 0, 96), 1);
  EXPECT_EQ(info_of(file("a.png")).format, ImageFormat::Png);
  EXPECT_EQ(info_of(file("a.png")).bits_per_pixel, 24);
  EXPECT_EQ(info_of(file("a.png")).x_resolution, 96);

  ASSERT_EQ(save_image_file(picture(), file("g4.tif"), 2, 3, 0, 200), 1);
  EXPECT_EQ(info_of(file("g4.tif")).bits_per_pixel, 1);
  EXPECT_EQ(tiff_tag(file("g4.tif"), TIFFTAG_COMPRESSION), COMPRESSION_CCITTFAX4);
  ASSERT_EQ(save_image_file(picture(), file("lzw.tif"), 2, 2, 0, 200), 1);
  EXPECT_EQ(tiff_tag(file("lzw.tif"), TIFFTAG_COMPRESSION), COMPRESSION_LZW);
  EXPECT_EQ(info_of(file("lzw.tif")).bits_per_pixel, 24);

  ASSERT_EQ(save_image_file(picture(), file("c.cal"), 4, 0, 24, 200), 1);
  EXPECT_EQ(info_of(file("c.cal")).format, ImageFormat::Cals);
  EXPECT_EQ(info_of(file("c.cal")).bits_per_pixel, 1);

  // In black and white (/sb) PNG is 1-bit.
  image_save_state.black_and_white = 1;
  ASSERT_EQ(save_image_file(picture(), file("bw.png"), 6, 0, 0, 96), 1);
  EXPECT_EQ(info_of(file("bw.png")).bits_per_pixel, 1);
  image_save_state.black_and_white = 0;

  // Quality 80 (sub-type 3) compresses harder than the default 40.
  QImage noise(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
  ASSERT_EQ(save_image_file(noise, file("q80.jpg"), 3, 3, 0, 96), 1);
  ASSERT_EQ(save_image_file(noise, file("q40.jpg"), 3, -1, 0, 96), 1);
  EXPECT_LT(QFileInfo(QString::fromStdString(file("q80.jpg"))).size(),
            QFileInfo(QString::fromStdString(file("q40.jpg"))).size());

  ctrace_capture_take();
  EXPECT_EQ(save_image_file(picture(), file("x.pdf"), 7, 0, 0, 96), -1);
  EXPECT_EQ(ctrace_capture_take(), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file("x.pdf"))));
  // A write that fails says so with its code and the file's name.
  EXPECT_EQ(save_image_file(picture(), file("missing/x.png"), 6, 0, 0, 96), kImageWriteFailed);
  EXPECT_EQ(ctrace_capture_take(), "Save image error occurred, code = -10: " + file("missing/x.png") + ",Error\n");
}

TEST_F(ImageSaving, ADeviceImageIsWrittenAsItsFormatAndTheSaveBitmapReleased) {
  EXPECT_EQ(save_ddb_image(picture(), file("clip.bmp"), 1, 84, 0), 1);
  EXPECT_EQ(info_of(file("clip.bmp")).format, ImageFormat::Bmp);
  EXPECT_TRUE(save_bitmap.image.isNull());
  EXPECT_LT(save_ddb_image(QImage(), file("none.bmp"), 1, 0, 0), 0);
  EXPECT_NE(ctrace_capture_take().find("Err:changefromddb:"), std::string::npos);
}

// The switches one at a time, each on a fresh command line whose settings
// file holds the defaults.
TEST_F(ImageSaving, SwitchesSetTheSaveAndItsSettings) {
  struct Case {
    const char* argument;
    int32_t format, subtype, requested, monochrome, width, height, dpi;
    const char* trace;
  };
  const char* const kSize = "Invalid image width or height.\nIgnoring and using default values.,Command line parameters error\n";
  const Case cases[] = {
      {"/s=png", 6, -1, 1, 0, 2400, 1500, 96, ""},
      {"/s=jpg,3", 3, 3, 1, 0, 2400, 1500, 96, ""},
      {"/S=TIF,3", 2, 3, 1, 1, 2400, 1500, 96, ""},
      {"/s=cal", 4, -1, 1, 1, 2400, 1500, 96, ""},
      {"/s=pdf", 7, -1, 1, 0, 2400, 1500, 96, ""},
      {"/s=xyz,300", 1, -1, 1, 0, 2400, 1500, 96, ""},
      {"/s", 2, 1, 0, 0, 2400, 1500, 96, ""},
      {"/sz=5x100", 2, -1, 0, 0, 2400, 1500, 96, kSize},
      {"/sz=100x20001", 2, -1, 0, 0, 2400, 1500, 96, kSize},
      {"/sz=100X200", 2, -1, 0, 0, 100, 200, 96, ""},
      {"/dpi=72", 2, -1, 0, 0, 2400, 1500, 72, ""},
      {"/dpi=7200", 2, -1, 0, 0, 2400, 1500, 7200, ""},
      {"/dpi=71", 2, -1, 0, 0, 2400, 1500, 96, ""},
      {"/dpi=7201", 2, -1, 0, 0, 2400, 1500, 96, ""},
      {"/sx", 2, -1, 0, 0, 2400, 1500, 96,
       "Invalid /S.. save switch.,Command line parameters error\nInvalid /S.. save switch.\n"},
      {"/srv/plan.dwg", 2, -1, 0, 0, 2400, 1500, 96,
       "Invalid /S.. save switch.,Command line parameters error\nInvalid /S.. save switch.\n"},
      {"/x", 2, -1, 0, 0, 2400, 1500, 96, ""},  // not an image switch: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    image_save_state = ImageSaveRequest{};
    image_saving_fakes().image_save_request = 0;
    ctrace_capture_take();
    save_image_switch(c.argument);
    const ImageSaveRequest& r = image_save_state;
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.subtype, c.subtype);
    EXPECT_EQ(image_saving_fakes().image_save_request, c.requested);
    EXPECT_EQ(r.monochrome, c.monochrome);
    EXPECT_EQ(save_image_settings().width, c.width);
    EXPECT_EQ(save_image_settings().height, c.height);
    EXPECT_EQ(save_image_settings().dpi, c.dpi);
    EXPECT_EQ(ctrace_capture_take(), c.trace);
  }
}

TEST_F(ImageSaving, LaterSwitchesKeepWhatEarlierOnesSet) {
  save_image_switch("/sz=300x200");
  save_image_switch("/dpi=150");
  save_image_switch("/s=png");
  save_image_switch("/sl=2.5");
  save_image_switch("/col=2");
  save_image_switch("/sb");
  EXPECT_EQ(image_saving_fakes().cmd_loads, 1);
  EXPECT_EQ(save_image_settings().width, 300);
  EXPECT_EQ(save_image_settings().dpi, 150);
  EXPECT_EQ(save_image_settings().relthick, 2.5);
  EXPECT_EQ(save_image_settings().colour, 2);
  EXPECT_EQ(image_save_state.black_and_white, 1);
  save_image_switch("/sc");
  save_image_switch("/sl=30");   // outside 0.01 .. 25
  save_image_switch("/col=3");   // outside 0 .. 2
  EXPECT_EQ(image_save_state.black_and_white, 0);
  EXPECT_EQ(save_image_settings().relthick, 2.5);
  EXPECT_EQ(save_image_settings().colour, 2);
}

// "/out=" naming a writable folder saves the drawing's name there with the
// format's extension; naming a file saves that file; the extension of a
// file named before any "/s=" chooses the format; a print switch leaves the
// save unrequested.
TEST_F(ImageSaving, OutputFolderOrFileNamesTheSavedFile) {
  ImageSavingFakes& f = image_saving_fakes();
  f.drawing_name = "/drawings/plan.dwg";
  const std::string folder = dir.path().toStdString();
  save_image_switch("/out=" + folder);
  EXPECT_EQ(image_save_state.output_folder, folder + "/");
  EXPECT_EQ(f.image_save_request, 1);
  save_image_as(f.image_save_request);
  ASSERT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(f.calls[0], "save_image_run " + folder + "/plan.tif 2 1 1");

  image_save_state = ImageSaveRequest{};
  f.image_save_request = 0;
  f.calls.clear();
  save_image_switch("/out=" + folder + "/sheet.png");
  EXPECT_EQ(image_save_state.output_file, folder + "/sheet.png");
  EXPECT_EQ(image_save_state.format, 6);
  save_image_as(f.image_save_request);
  EXPECT_EQ(f.calls.at(0), "save_image_run " + folder + "/sheet.png 6 0 1");
  EXPECT_EQ(image_save_state.output_file, "");  // cleared after each save

  image_save_state = ImageSaveRequest{};
  f.image_save_request = 0;
  f.print_request = 6;
  save_image_switch("/sf=" + folder + "/x.bmp");
  EXPECT_EQ(f.image_save_request, 0);
}

TEST_F(ImageSaving, ASaveClearsTheEditedFlagAndALockStopsIt) {
  ImageSavingFakes& f = image_saving_fakes();
  f.drawing_name = "/drawings/scan.tif";
  set_image_edited(1);
  f.save_locked = 1;
  save_image_as(0);  // the close prompt's save obeys the lock
  EXPECT_TRUE(f.calls.empty());
  save_image_as(1);  // the command line's does not
  EXPECT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(get_image_edited(), 0);
  set_image_edited(1);
  f.run_result = -1;
  save_image_as(1);
  EXPECT_EQ(get_image_edited(), 1);
  f.drawing_name.clear();
  f.calls.clear();
  save_image_as(1);  // no drawing: nothing to save
  EXPECT_TRUE(f.calls.empty());
}

// A single unedited, unturned raster document is converted at its own size
// whatever "w" and "h" say; after a fill, or turned, it is rendered; when its
// file is gone nothing is saved and nothing shown.
TEST_F(ImageSaving, ASingleRasterDocumentIsConvertedFileToFile) {
  ImageSavingFakes& f = image_saving_fakes();
  const std::string source = file("scan.png");
  ASSERT_TRUE(picture().save(QString::fromStdString(source)));
  f.single_bitmap = 1;
  f.bitmap_path = source;
  f.settings.width = 500;
  f.settings.height = 400;
  EXPECT_EQ(save_view_image(file("scan.bmp"), 1, 0, 1), 1);
  EXPECT_EQ(info_of(file("scan.bmp")).width, 30);
  EXPECT_EQ(info_of(file("scan.bmp")).height, 20);
  EXPECT_TRUE(f.calls.empty());
  // Run-length BMP holds 8 bits per pixel at most.
  EXPECT_EQ(convert_image_file(source, file("rle.bmp"), 1, 1, 1), 1);
  EXPECT_EQ(info_of(file("rle.bmp")).bits_per_pixel, 8);
  QFile::remove(QString::fromStdString(file("rle.bmp")));
  // Onto its own path: the source is replaced whole by the conversion.
  EXPECT_EQ(save_view_image(source, 4, 0, 1), 1);
  EXPECT_EQ(info_of(source).format, ImageFormat::Cals);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

  set_image_edited(1);
  EXPECT_EQ(save_view_image(file("edited.png"), 6, 0, 1), 1);
  EXPECT_EQ(f.calls.at(0), "save_image_run " + file("edited.png") + " 6 0 1");
  set_image_edited(0);
  f.view_rotation = 90;
  EXPECT_EQ(save_view_image(file("turned.png"), 6, 0, 1), 1);
  EXPECT_EQ(f.calls.size(), 2u);
  f.view_rotation = 0;

  f.bitmap_path.clear();
  ctrace_capture_take();
  EXPECT_EQ(save_view_image(file("gone.png"), 6, 0, 1), 0);
  EXPECT_EQ(ctrace_capture_take(), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file("gone.png"))));
  EXPECT_EQ(f.calls.size(), 2u);
}

TEST_F(ImageSaving, ARenderedPdfSaveIsReported) {
  EXPECT_EQ(save_view_image(file("plan.pdf"), 7, 0, 1), -1);
  EXPECT_TRUE(image_saving_fakes().calls.empty());
  const std::string trace = ctrace_capture_take();
  EXPECT_NE(trace.find("cannot be saved as a PDF image"), std::string::npos);
  EXPECT_NE(trace.find(",Error\n"), std::string::npos);  // the box, silenced
}

// The render: the drawing goes into the save bitmap through the view's own
// drawing target, with the margin clip only when "Range" is not 0; the view
// gets its target, flag and background back.
TEST_F(ImageSaving, RenderingDrawsIntoTheImageAndGivesTheViewItsTargetBack) {
  ImageSavingFakes& f = image_saving_fakes();
  DeviceContext* screen = graphics_device.output_dc;
  f.draw = [] {
    DeviceContext& dc = *graphics_device.output_dc;
    dc.set_pen(qRgb(0, 0, 0), 1, true);
    for (int32_t y = 0; y < 200; ++y) dc.line(0, y, 300, y);
  };
  graphics_device.white_background = 1;
  struct Case {
    int32_t range, background;
    const char* zoom;
    bool corner_drawn;
  };
  const Case cases[] = {
      {0, 1, "ZOOM_ALL_IMAGE 0.1250 0.1667", true},
      {1, 1, "ZOOM_DISPLAY 0.1250 0.1667", false},
      {2, 0, "ZOOM_DISPLAY 0.1250 0.1667", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    f.calls.clear();
    f.draw_to_image_values.clear();
    f.settings.range = c.range;
    f.settings.background = c.background;
    f.settings.margin_pixels = 25;
    f.settings.dpi = 150;
    int32_t bpp = -1;
    ASSERT_EQ(render_view_to_image(200, 150, 0, 0, 25, 25, bpp), 1);
    EXPECT_EQ(bpp, 0);  // written at the format's own depth
    const QImage& image = save_bitmap.image;
    ASSERT_EQ(image.size(), QSize(200, 150));
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, c.corner_drawn ? 0u : (c.background ? 0xffffffu : 0u));
    EXPECT_EQ(image.pixel(100, 75) & 0xffffff, 0u);
    EXPECT_EQ(image.pixel(199, 149) & 0xffffff, c.corner_drawn ? 0u : (c.background ? 0xffffffu : 0u));
    EXPECT_EQ(image.dotsPerMeterX(), 5906);  // 150 dpi
    EXPECT_EQ(std::count(f.calls.begin(), f.calls.end(), c.zoom), 1);
    EXPECT_EQ(std::count(f.calls.begin(), f.calls.end(), "STORE_DISPLAY_SCALE 150"), 1);
    EXPECT_EQ(f.draw_to_image_values, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(image_rendering(), 0);
    EXPECT_EQ(graphics_device.output_dc, screen);
  }
  // A black background asked for on a white view is switched and back.
  f.calls.clear();
  f.settings.background = 0;
  graphics_device.white_background = 1;
  int32_t bpp = 0;
  ASSERT_EQ(render_view_to_image(50, 50, 0, 0, 0, 0, bpp), 1);
  EXPECT_EQ(f.calls.front(), "SET_BACKGROUND_COL 000000");
  EXPECT_EQ(f.calls.back(), "SET_BACKGROUND_COL FFFFFF");
  // Written and released.
  ASSERT_EQ(save_image_buffer(file("view.png"), 6, 0, bpp), 1);
  EXPECT_TRUE(save_bitmap.image.isNull());
  EXPECT_EQ(info_of(file("view.png")).width, 50);
}

TEST_F(ImageSaving, NoImageForTheRenderGivesMessage1450AndLeavesTheView) {
  ImageSavingFakes& f = image_saving_fakes();
  DeviceContext* screen = graphics_device.output_dc;
  int32_t bpp = 0;
  EXPECT_EQ(render_view_to_image(0, 100, 0, 0, 0, 0, bpp), 0);
  EXPECT_EQ(ctrace_capture_take(),
            "ERROR: LeadDC==NULL\nNot enough memory (error 1:0).  Select a smaller image size.,\n");
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.draw_to_image_values.empty());
  EXPECT_EQ(graphics_device.output_dc, screen);
}

// What the device layer reads while an image is written: the background,
// the least line width in pixels, and grey or single-colour output.
TEST_F(ImageSaving, TheDeviceLayerSeesTheImageSettingsWhileRendering) {
  ImageSavingFakes& f = image_saving_fakes();
  f.settings.background = 0;
  f.settings.min_pixels = 3;
  int32_t writing = -1, background = -1, min_width = -1, mono = -1;
  f.draw = [&] {
    const ImageOutputSettings& s = image_output_settings();
    writing = s.writing;
    background = s.background;
    min_width = s.min_width;
    mono = s.mono_or_grey;
  };
  int32_t bpp = 0;
  ASSERT_EQ(render_view_to_image(20, 20, 0, 0, 0, 0, bpp), 1);
  EXPECT_EQ(writing, 1);
  EXPECT_EQ(background, 0);
  EXPECT_EQ(min_width, 3);
  EXPECT_EQ(mono, 0);
  EXPECT_EQ(image_output_settings().writing, 0);
  // "color" 1 on a command-line save, /sb, or TIFF G4 / CALS output.
  f.settings.colour = 1;
  f.image_save_request = 1;
  ASSERT_EQ(render_view_to_image(20, 20, 0, 0, 0, 0, bpp), 1);
  EXPECT_EQ(mono, 1);
  f.settings.colour = 0;
  image_save_state.monochrome = 1;
  ASSERT_EQ(render_view_to_image(20, 20, 0, 0, 0, 0, bpp), 1);
  EXPECT_EQ(mono, 1);
  save_bitmap = SaveBitmap{};
}

// "Match scale to base raster image": the save bitmap is the raster
// document's loaded image itself, framed by the margins in the background
// colour; its slot is emptied as it is taken over, so its pixels are
// released once; a palette image keeps its palette for the write.
TEST_F(ImageSaving, TheBaseImageIsTakenOverWithItsMarginsAndReleasedOnce) {
  ImageSavingFakes& f = image_saving_fakes();
  QImage base(6, 4, QImage::Format_Indexed8);
  base.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 200)});
  base.fill(1);
  const int32_t slot = alloc_image_slot();
  image_slot_at(slot - 1).bitmap = base;
  image_slot_at(slot - 1).width = 6;
  image_slot_at(slot - 1).height = 4;
  fake_input_world().base_bitmap = 1;
  f.base_bitmap = 1;
  f.base_slot = slot;
  f.settings.fit_active = 1;
  f.settings.fit_type = 2;
  f.settings.background = 1;
  int32_t bpp = 0;
  ASSERT_EQ(render_view_to_image(10, 8, 6, 4, 2, 3, bpp), 1);
  EXPECT_EQ(bpp, 8);
  EXPECT_EQ(f.draw_to_image_values, (std::vector<int32_t>{2, 0}));  // the drawing leaves the base image out
  EXPECT_TRUE(image_slot_at(slot - 1).bitmap.isNull());
  const QImage& image = save_bitmap.image;
  ASSERT_EQ(image.size(), QSize(10, 8));
  EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0xffffffu);
  EXPECT_EQ(image.pixel(2, 3) & 0xffffff, 0x0000c8u);
  EXPECT_EQ(image.pixel(7, 6) & 0xffffff, 0x0000c8u);
  EXPECT_EQ(image.pixel(8, 7) & 0xffffff, 0xffffffu);
  ASSERT_EQ(save_image_buffer(file("base.bmp"), 1, 0, bpp), 1);
  EXPECT_EQ(info_of(file("base.bmp")).bits_per_pixel, 8);
  EXPECT_EQ(QImage(QString::fromStdString(file("base.bmp"))).pixel(4, 4) & 0xffffff, 0x0000c8u);
  // A black background joins the palette for the margins.
  image_slot_at(slot - 1).bitmap = base;
  f.base_slot = slot;
  f.settings.background = 0;
  ASSERT_EQ(render_view_to_image(10, 8, 6, 4, 2, 3, bpp), 1);
  ASSERT_EQ(save_image_buffer(file("black.bmp"), 1, 0, bpp), 1);
  EXPECT_EQ(QImage(QString::fromStdString(file("black.bmp"))).pixel(0, 0) & 0xffffff, 0u);
  // Negative margins trim the image.
  image_slot_at(slot - 1).bitmap = base;
  f.base_slot = slot;
  ASSERT_EQ(render_view_to_image(4, 3, 6, 4, -1, -1, bpp), 1);
  EXPECT_EQ(save_bitmap.image.size(), QSize(4, 3));
  save_bitmap = SaveBitmap{};
  fake_input_world().base_bitmap = 0;
  free_loaded_images();
}

// A base image that holds transparency (an edited or turned raster document
// saved at its own size) is laid over the save's background, as the view and
// the page show it: see-through pixels take the background's colour, half
// see-through ones a mix, whatever colour they hide; a palette image keeps
// its palette, its entries mixed the same way.
TEST_F(ImageSaving, TheBaseImagesSeeThroughPixelsShowTheBackground) {
  ImageSavingFakes& f = image_saving_fakes();
  QImage argb(3, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(0, 0, 0, 0));        // see-through, hiding black
  argb.setPixel(1, 0, qRgba(200, 0, 0, 128));    // half see-through red
  argb.setPixel(2, 0, qRgba(0, 0, 200, 255));    // solid blue
  QImage indexed(3, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 0, 0, 128), qRgba(0, 0, 200, 255)});
  for (int x = 0; x < 3; ++x) indexed.setPixel(x, 0, uint(x));
  struct Case {
    const char* what;
    QImage base;
    int32_t background;
    QRgb see_through, half;
  };
  const Case cases[] = {
      {"colours, white background", argb, 1, qRgb(255, 255, 255), qRgb(227, 127, 127)},
      {"colours, black background", argb, 0, qRgb(0, 0, 0), qRgb(100, 0, 0)},
      {"palette, white background", indexed, 1, qRgb(255, 255, 255), qRgb(227, 127, 127)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t slot = alloc_image_slot();
    image_slot_at(slot - 1).bitmap = c.base;
    image_slot_at(slot - 1).width = 3;
    image_slot_at(slot - 1).height = 1;
    fake_input_world().base_bitmap = 1;
    f.base_bitmap = 1;
    f.base_slot = slot;
    f.settings.fit_active = 1;
    f.settings.fit_type = 2;
    f.settings.background = c.background;
    int32_t bpp = 0;
    ASSERT_EQ(render_view_to_image(3, 1, 3, 1, 0, 0, bpp), 1);
    EXPECT_EQ(bpp, c.base.format() == QImage::Format_Indexed8 ? 8 : 24);
    const std::string path = file("base.png");
    ASSERT_EQ(save_image_buffer(path, 6, 0, bpp), 1);
    const QImage saved(QString::fromStdString(path));
    ASSERT_EQ(saved.size(), QSize(3, 1));
    EXPECT_EQ(saved.pixel(0, 0), c.see_through);
    EXPECT_EQ(saved.pixel(1, 0), c.half);
    EXPECT_EQ(saved.pixel(2, 0), qRgb(0, 0, 200));
  }
  fake_input_world().base_bitmap = 0;
  free_loaded_images();
}

TEST_F(ImageSaving, PenColoursTakeFreePaletteEntries) {
  QImage indexed(4, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(10, 20, 30)});
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(1, 0, 1);
  indexed.setPixel(2, 0, 0);
  indexed.setPixel(3, 0, 0);
  std::array<int64_t, 256> histogram{};
  bool counted = false;
  EXPECT_EQ(ensure_palette_colour(indexed, qRgb(0, 0, 0), histogram, counted), 1);
  EXPECT_FALSE(counted);  // found without counting
  EXPECT_EQ(ensure_palette_colour(indexed, qRgb(255, 0, 0), histogram, counted), 2);  // entry 2: no pixel
  EXPECT_TRUE(counted);
  EXPECT_EQ(ensure_palette_colour(indexed, qRgb(0, 255, 0), histogram, counted), 3);
  EXPECT_EQ(indexed.color(2) & 0xffffff, 0xff0000u);
  EXPECT_EQ(indexed.pixel(1, 0) & 0xffffff, 0u);  // pixels keep their colours
  QImage rgb(2, 2, QImage::Format_RGB32);
  EXPECT_EQ(ensure_palette_colour(rgb, qRgb(1, 2, 3), histogram, counted), -1);
}
