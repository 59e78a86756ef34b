#include "documents/raster_documents.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/image_table.h"
#include "display/raster_images.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "documents/document_kinds.h"
#include "documents/document_readers.h"
#include "documents/pdf_documents.h"
#include "documents/preferences.h"
#include "documents/layouts_pages.h"
#include "documents/menu_commands.h"
#include "dwgread/entity_props.h"
#include "dwgread/kit_session.h"
#include "dwgread/raster_images.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "files/drawing_stream.h"
#include "geometry/half_words.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"
#include "graphics/testing/kernel_fixture.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "runtime/folders.h"
#include "runtime/engine_paths.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
#include "views/view_state.h"

namespace {

using namespace symbol_word;

// A grey image of width x height pixels declaring dpi, written by Qt in the
// format of the name's extension.
void write_image(const std::string& path, int32_t width, int32_t height, int32_t dpi = 100) {
  QImage image(width, height, QImage::Format_Grayscale8);
  image.fill(128);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  QImageWriter writer(QString::fromStdString(path));
  ASSERT_TRUE(writer.write(image)) << path;
}

// A TIFF of several 8-bit grey pages of the sizes given, at 100 dpi.
void write_pages(const std::string& path, const std::vector<std::pair<int32_t, int32_t>>& sizes) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (const auto& [w, h] : sizes) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(h));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 100.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 100.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    std::vector<uint8_t> row(static_cast<size_t>(w), 200);
    for (int32_t y = 0; y < h; ++y) TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The work and program folders a drawing read needs, made under a temporary
// folder with the reader's settings file; the old folders come back and the
// kit's session ends when it goes out of scope, failed assertions included.
class ReaderFolders {
 public:
  explicit ReaderFolders(const TempDir& tmp) : old_work_(get_workfile_dir()), old_program_(get_program_dir()) {
    for (const char* d : {"work", "program"}) std::filesystem::create_directories(tmp.file(d));
    set_work_dir(tmp.file("work"));
    set_app_dir(tmp.file("program"));
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp.file("program/dxf6.ini"));
    reset_reader_settings();
    const std::string work = tmp.file("work") + "/";
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = static_cast<int32_t>(work.size());
  }
  ~ReaderFolders() {
    end_kit_session();
    reset_reader_settings();
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    set_work_dir(old_work_);
    set_app_dir(old_program_);
  }
  ReaderFolders(const ReaderFolders&) = delete;
  ReaderFolders& operator=(const ReaderFolders&) = delete;

 private:
  std::string old_work_, old_program_;
};

class RasterDocuments : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    start_empty_database();
    // Block names and the block list, as the engine's start makes them.
    reset_text_store();
    INIBLK();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    raster_symbol_state = RasterSymbolState{};
    last_imported_entity = LastImportedEntity{};
    XJVWHD = XjVwhdBlock{};
    import_upcall_fakes = ImportUpcallFakes{};
    free_image_records();
    DXFIN_INIT_VARS();
  }
  void TearDown() override {
    free_loaded_images();
    free_image_records();
    XJVWHD = XjVwhdBlock{};
    raster_symbol_state = RasterSymbolState{};
    set_user_ini_path("");
    reset_block_list_counters();
    parray_free(block_list_store());
    free_text_store();
    end_empty_database();
    KernelTest::TearDown();
  }
  // The raster symbol made last.
  static SymbolRecord& symbol() {
    int32_t n = XJCONT.highest[kSymbol - 1];
    GSTSTR(n);
    return XJTEXT.rec;
  }
  static double ext(int32_t i) { return symbol().dbl(kExtents + 2 * i); }
  static int32_t page_of_symbol() {
    int32_t page = 0;
    JGET_LOW(symbol().word(kKindWord), page);
    return page;
  }

  TempDir tmp_;
  ScopedBoxRecorder boxes_;
};

TEST_F(RasterDocuments, AWorldFilePlacesTheImageInWorldUnits) {
  const std::string image = tmp_.file("IMAGE.TIF");
  write_image(image, 200, 100);
  write_text(tmp_.file("IMAGE.TFW"), "0.5\n0\n0\n-0.5\n1000\n2000\n");
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1);
  EXPECT_EQ(symbol().word(kCode), kCodeImage);
  EXPECT_DOUBLE_EQ(symbol().dbl(kInsertion), 1000.0) << "left edge";
  EXPECT_DOUBLE_EQ(symbol().dbl(kInsertion + 2), 1950.0) << "upper edge at 2000";
  EXPECT_DOUBLE_EQ(symbol().dbl(kSize1), 100.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kSize2), 50.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kPixelWidth), 200.0);
  EXPECT_DOUBLE_EQ(ext(0), 1100.0);
  EXPECT_DOUBLE_EQ(ext(1), 1000.0);
  EXPECT_EQ(IHAS_WORLD_FILE(), 1);
  EXPECT_EQ(INQ_HAS_BASE_BITMAP(), 1);
  EXPECT_EQ(symbol().word(kImageFlags) & image_flag::kKeepBilevel, image_flag::kKeepBilevel);
  EXPECT_EQ(symbol().word(kImageFlags) & image_flag::kClipped, 0) << "not turned: no clip record";
  EXPECT_EQ(symbol().word(kImageFlags) >> 9, 8) << "bits per pixel of the file";
  EXPECT_TRUE(clip_records().empty());
  // The 1:1 view of the image centres it.
  double cx = 0.0, cy = 0.0, cz = 0.0;
  AUTOZOOM_1TO1(cx, cy, cz);
  EXPECT_DOUBLE_EQ(cx, 1050.0);
  EXPECT_DOUBLE_EQ(cy, 1975.0);
}

TEST_F(RasterDocuments, WithoutAWorldFileTheImageIsPlacedInMillimetresAtTheOrigin) {
  const std::string image = tmp_.file("scan.tif");
  write_image(image, 3000, 1500, 300);
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kInsertion), 0.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kInsertion + 2), 0.0);
  EXPECT_NEAR(symbol().dbl(kSize1), 254.0, 1e-9);
  EXPECT_NEAR(symbol().dbl(kSize2), 127.0, 1e-9);
  EXPECT_EQ(IHAS_WORLD_FILE(), 0);
  EXPECT_EQ(IS_SINGLE_BITMAP(), 1) << "the image is the drawing's only symbol";

  EXPECT_EQ(INQ_ZOOM_1TO1(), 1) << "shown 1:1 unless the preference asks for a fit";
  viewer_prefs.zoom_bmp = 1;
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  EXPECT_EQ(INQ_ZOOM_1TO1(), 0);
  viewer_prefs.zoom_bmp = 0;

  // Turned a quarter by the rotation preference, it lies across.
  ASSERT_EQ(load_raster_base(image, 1, 1, M_PI / 2), 0);
  EXPECT_NEAR(symbol().dbl(kSize1), 127.0, 1e-9);
  EXPECT_NEAR(symbol().dbl(kSize2), 254.0, 1e-9);
  EXPECT_NEAR(symbol().dbl(kInsertion), 0.0, 1e-9);
}

// Which world file counts, for an image of 10 x 10 pixels.
TEST_F(RasterDocuments, TheWorldFileIsFoundByItsNamesAndMustBeComplete) {
  const struct {
    const char* image;
    std::vector<std::pair<const char*, std::string>> files;
    int32_t found;
    double c;
  } cases[] = {
      {"IMAGE.TIF", {{"IMAGE.TWF", "1\n0\n0\n-1\n5\n10\n"}}, 1, 5.0},
      {"IMAGE.TIF", {{"IMAGE.TWF", "1\n0\n0\n-1\n5\n10\n"}, {"IMAGE.TFW", "1\n0\n0\n-1\n7\n10\n"}}, 1, 5.0},
      {"image.tif", {{"image.TFW", "1\n0\n0\n-1\n7\n10\n"}}, 1, 7.0},
      {"plan.tiff", {{"plan.tiffw", "2\n0\n0\n-2\n9\n10\n"}}, 1, 9.0},
      {"plan.tif", {{"plan.tiffw", "2\n0\n0\n-2\n9\n10\n"}}, 0, 0.0},
      {"IMAGE.TIF", {{"IMAGE.TFW", "1\n0\n0\n-1\n5\n"}}, 0, 0.0},
      {"IMAGE.TIF", {{"IMAGE.TFW", "1\nnone\n0\n-1\n5\n10\n"}}, 0, 0.0},
      {"IMAGE.TIF", {{"IMAGE.TFW", "1\n0\n0\n-1\ninf\n10\n"}}, 0, 0.0},
      {"IMAGE.TIF", {{"IMAGE.TFW", "0\n0\n0\n-1\n5\n10\n"}}, 0, 0.0},
      // A line longer than a world file's line is no world file, though a
      // number opens it.
      {"IMAGE.TIF", {{"IMAGE.TFW", "1" + std::string(5000, ' ') + "\n0\n0\n-1\n5\n10\n"}}, 0, 0.0},
      {"IMAGE.PNG", {{"IMAGE.TFW", "1\n0\n0\n-1\n5\n10\n"}, {"IMAGE.PGW", "1\n0\n0\n-1\n5\n10\n"}}, 0, 0.0},
  };
  int32_t n = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(++n) + "/";
    std::filesystem::create_directories(tmp_.file(folder));
    for (const auto& [name, text] : c.files) write_text(tmp_.file(folder + name), text);
    WorldFile world;
    world.c = -1.0;
    EXPECT_EQ(read_world_file(tmp_.file(folder + c.image), world), c.found) << n;
    EXPECT_DOUBLE_EQ(world.c, c.c) << n;
  }
}

// A world file's lines are read a bounded length at a time: a longer line
// (a file without line breaks, say) refuses the file with a message naming
// it, and the image opens placed as without one.
TEST_F(RasterDocuments, AWorldFileWithAnOverlongLineIsRefusedAndTheImageStillOpens) {
  const struct {
    std::string text;
    int32_t read;
  } cases[] = {
      {std::string(kWorldLineBytes - 1, ' ') + "1\n0\n0\n-1\n5\n10\n", 1},
      {std::string(kWorldLineBytes, ' ') + "1\n0\n0\n-1\n5\n10\n", -1},
      {"1\n0\n0\n-1\n5\n10" + std::string(kWorldLineBytes, '0'), -1},
      {std::string(1 << 20, '7'), -1},
      {"1\n0\n0\n-1\n5\n10\n" + std::string(1 << 20, '7'), 1},  // only six lines are read
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    WorldFile world;
    std::string error;
    EXPECT_EQ(parse_world_file(in, world, error), c.read) << c.text.substr(0, 40);
    if (c.read < 0) {
      EXPECT_NE(error.find("longer than 4096"), std::string::npos) << error;
    }
    EXPECT_DOUBLE_EQ(world.c, c.read == 1 ? 5.0 : 0.0);
  }

  const std::string image = tmp_.file("scan.tif");
  write_image(image, 3000, 1500, 300);
  write_text(tmp_.file("scan.tfw"), std::string(1 << 20, '1'));
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  EXPECT_EQ(IHAS_WORLD_FILE(), 0);
  EXPECT_NEAR(symbol().dbl(kSize1), 254.0, 1e-9) << "placed in millimetres";
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_NE(boxes_.requests()[0].text.find(tmp_.file("scan.tfw")), std::string::npos) << boxes_.requests()[0].text;
}

TEST_F(RasterDocuments, AWorldFileTurnedOffAQuarterAddsTheClipRecordOfTheTurnedImage) {
  const struct {
    const char* degrees;
    bool record;
  } cases[] = {{"30", true}, {"90", false}, {"-90", false}, {"180", false}, {"0.3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    start_empty_database();
    free_image_records();
    DXFIN_INIT_VARS();
    const std::string image = tmp_.file("IMAGE.TIF");
    write_image(image, 200, 100);
    write_text(tmp_.file("IMAGE.TFW"), std::string("0.5\n") + c.degrees + "\n0\n-0.5\n1000\n2000\n");
    ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
    const int32_t flags = symbol().word(kImageFlags);
    EXPECT_EQ((flags & image_flag::kClipped) != 0, c.record);
    EXPECT_FALSE(G_LAYER_OFF(symbol().word(kLayer))) << "not on the frame's layer, which is off";
    EXPECT_EQ(clip_records().size(), c.record ? 1u : 0u);
    if (!c.record) continue;
    // The record's corners: the image turned about its upper-left corner.
    const auto& v = clip_records()[0].vertices;
    ASSERT_EQ(v.size(), 5u);
    const double a = 30.0 * M_PI / 180.0;
    EXPECT_NEAR(v[0].first, 1000.0, 1e-9);
    EXPECT_NEAR(v[0].second, 2000.0, 1e-9);
    EXPECT_NEAR(v[1].first, 1000.0 + 100.0 * std::cos(a), 1e-9);
    EXPECT_NEAR(v[1].second, 2000.0 + 100.0 * std::sin(a), 1e-9);
    // The frame curve is the image's clip, and the box holds the turned image.
    EXPECT_EQ(symbol().word(kClipCurve), XJCONT.highest[kCurve - 1]);
    EXPECT_GE(XJCONT.highest[kCurve - 1], 1);
    EXPECT_NEAR(symbol().dbl(kSize1), 100.0 * std::cos(a) + 50.0 * std::sin(a), 1e-9);
    EXPECT_NEAR(symbol().dbl(kSize2), 100.0 * std::sin(a) + 50.0 * std::cos(a), 1e-9);
    EXPECT_NEAR(symbol().dbl(kInsertion), 1000.0, 1e-9);
    EXPECT_NEAR(symbol().dbl(kInsertion + 2), 2000.0 - 50.0 * std::cos(a), 1e-9);
  }
}

TEST_F(RasterDocuments, CancellingTheChoiceOfMarkupEditsOpensNothing) {
  const std::string image = tmp_.file("pages.tif");
  write_pages(image, {{100, 50}, {300, 200}, {40, 40}});
  EXPECT_EQ(raster_image_count(image), 3);
  import_upcall_fakes.markup_edits = -1;
  EXPECT_EQ(load_raster_base(image, 1, 3, 0.0), -1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0);
  EXPECT_EQ(import_upcall_fakes.log, std::vector<std::string>{"find_markup_edits"});

  // Without edits the first page shows, the page count recorded with it.
  import_upcall_fakes.markup_edits = 0;
  ASSERT_EQ(load_raster_base(image, 1, 3, 0.0), 0);
  EXPECT_EQ(page_of_symbol(), 1);
  int32_t count = 0;
  JGET_HIGH(symbol().word(kKindWord), count);
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(symbol().dbl(kSize1), 25.4, 1e-9);
}

// A document's mark-up edits file (a drawing) read into the empty drawing
// before its page or image: the edits file of the corpus drawing read with
// the name given, then the document's own symbol made last, and drawing to
// the view resumed afterwards.
TEST_F(RasterDocuments, MarkupEditsAreReadIntoTheDocumentFirst) {
  const ReaderFolders folders(tmp_);
  const std::string edits = tmp_.file("edits.dwg");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dwg/ezdxf__dim_linear_tutorial.dwg", edits);
  import_upcall_fakes.markup_edits = 1;
  import_upcall_fakes.edits_path = edits;

  const std::string image = tmp_.file("scan.tif");
  write_image(image, 100, 100);
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  const int32_t lines = XJCONT.highest[kLine - 1];
  EXPECT_GT(lines, 0) << "the edits' entities";
  EXPECT_EQ(symbol().word(kCode), kCodeImage) << "the image made last";
  EXPECT_EQ(symbol().word(kKindWord) >> 16, 1);
  EXPECT_EQ(graphics_device.no_draw, 0);

  // A PDF document the same way, its page symbol made last.
  const std::string pdf = tmp_.file("scan.pdf");
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawLine(0, 0, 100, 100);
  }
  ASSERT_EQ(open_pdf_document(pdf), 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], lines) << "the drawing cleared, the same edits read again";
  EXPECT_EQ(symbol().word(kCode), kCodePdfPage);
  EXPECT_EQ(graphics_device.no_draw, 0);
  pdf_close();
}

// Markup > Import: the ".vtmx" file chosen in the dialog is merged into the
// document shown when the import timer fires; what the document held stays.
TEST_F(RasterDocuments, ImportedMarkupEditsMergeIntoTheDocumentOnTheTimer) {
  const ReaderFolders folders(tmp_);
  std::filesystem::create_directories(tmp_.file("exchange"));
  const std::string exchange = tmp_.file("exchange/site.vtmx");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dwg/ezdxf__dim_linear_tutorial.dwg", exchange);
  profile_write(user_ini_path(), "SaveEditsFolders", "ImportExportFolder", tmp_.file("exchange").c_str());

  const std::string image = tmp_.file("scan.tif");
  write_image(image, 100, 100);
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  int32_t symbols = XJCONT.highest[kSymbol - 1];
  ASSERT_EQ(XJCONT.highest[kLine - 1], 0);

  QString title, folder;
  when_modal_shown([&title, &folder, exchange](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    folder = d->directory().absolutePath();
    d->selectFile(QString::fromStdString(exchange));
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  fake_input_world().calls.clear();
  markup_import_command();
  EXPECT_EQ(title, "Import");
  EXPECT_EQ(folder.toStdString(), tmp_.file("exchange"));
  EXPECT_EQ(fake_input_world().calls, std::vector<std::string>{"timer 3340 200"});
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "nothing is read before the timer";

  load_imported_markups();  // the timer's tick
  EXPECT_GT(XJCONT.highest[kLine - 1], 0) << "the edits' entities";
  GSTSTR(symbols);
  EXPECT_EQ(XJTEXT.rec.word(kCode), kCodeImage) << "the image stays";
  EXPECT_EQ(markup_import_active(), 0);
}

TEST_F(RasterDocuments, APageOfAMultiPageImageTakesItsOwnSize) {
  const std::string image = tmp_.file("pages.tif");
  write_pages(image, {{100, 50}, {300, 200}, {40, 40}});
  ASSERT_EQ(load_raster_base(image, 1, 3, 0.0), 0);
  int32_t n = XJCONT.highest[kSymbol - 1], page = 2, error = -1;
  LOAD_BITMAP_PAGE(n, page, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(page_of_symbol(), 2);
  EXPECT_NEAR(symbol().dbl(kSize1), 76.2, 1e-9);
  EXPECT_NEAR(symbol().dbl(kSize2), 50.8, 1e-9);
  EXPECT_DOUBLE_EQ(symbol().dbl(kPixelWidth), 300.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kPixelHeight), 200.0);
  EXPECT_NEAR(ext(0), 76.2, 1e-9);
  EXPECT_NEAR(ext(2), 50.8, 1e-9);
  // The redraw of the refit loaded the new page's image.
  int32_t w = 0, h = 0, fw = 0, fh = 0, xres = 0, yres = 0, bits = 0;
  get_image_info(symbol().word(kPoint1), w, h, fw, fh, xres, yres, bits);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);

  // A page beyond the file's count changes nothing.
  page = 4;
  LOAD_BITMAP_PAGE(n, page, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(page_of_symbol(), 2);

  // Placed by a world file, every page keeps its size of a pixel.
  write_text(tmp_.file("pages.tfw"), "2\n0\n0\n-2\n100\n500\n");
  ASSERT_EQ(load_raster_base(image, 1, 3, 0.0), 0);
  n = XJCONT.highest[kSymbol - 1];
  EXPECT_DOUBLE_EQ(symbol().dbl(kSize1), 200.0);
  page = 2;
  LOAD_BITMAP_PAGE(n, page, error);
  EXPECT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kSize1), 600.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kSize2), 400.0);
  EXPECT_DOUBLE_EQ(symbol().dbl(kInsertion), 100.0);
}

TEST_F(RasterDocuments, ALongNameIsKeptWhole) {
  const std::string folder = std::string(150, 'f') + "/";
  std::filesystem::create_directories(tmp_.file(folder));
  const std::string image = tmp_.file(folder + "scan.tif");
  write_image(image, 30, 20);
  ASSERT_EQ(load_raster_base(image, 1, 1, 0.0), 0);
  int32_t n = XJCONT.highest[kSymbol - 1], error = 0;
  FixedText<256> path;
  GET_BITMAP_PATHNAME(n, path, error);
  EXPECT_EQ(path.str(), image);
}

TEST_F(RasterDocuments, AnImageThatCannotBeReadIsReportedByName) {
  const std::string image = tmp_.file("broken.tif");
  write_text(image, "II*\0garbage");
  EXPECT_EQ(load_raster_base(image, 1, 1, 0.0), -1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  EXPECT_NE(ScopedBoxRecorder::requests()[0].text.find(image), std::string::npos);
}

}  // namespace
