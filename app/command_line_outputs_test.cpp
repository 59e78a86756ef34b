// The command line's image and PDF saves, run as the program itself without
// a window: the files are written with the size, compression and pages asked
// for, and the exit code tells whether the drawing was read and the file
// written.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/image_probes.h"
#include "app/testing/program_process.h"
#include "dwgkit/testing/old_dwg_twin.h"
#include "platform/pdf.h"
#include <QPrinterInfo>
#include "platform/testing/tiff_tag.h"
#include "platform/testing/zip_fixture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

class CommandLineOutputs : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
    std::filesystem::create_directories(tmp_.file("out"));
  }
  std::string drawing(const std::string& name) {
    const std::string path = tmp_.file(name);
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf", path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // Runs the program to its end; its exit code, or -1 when it did not end.
  int run(const QStringList& args) { return run_program_to_end(env_, tmp_.path(), args); }
  // Places where a colour shows: pixels of the colour grouped with their
  // neighbours up to a tenth of the image's width away.
  static int colour_groups(const QImage& image, bool (*match)(QRgb)) {
    const int cell = std::max(image.width() / 10, 1);
    const int cols = image.width() / cell + 1, rows = image.height() / cell + 1;
    std::vector<int> grid(size_t(cols * rows), 0);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (match(image.pixel(x, y))) grid[size_t((y / cell) * cols + x / cell)] = 1;
    int groups = 0;
    for (int start = 0; start < cols * rows; ++start) {
      if (grid[size_t(start)] != 1) continue;
      ++groups;
      std::vector<int> todo{start};
      grid[size_t(start)] = 2;
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = at % cols + dx, ny = at / cols + dy;
            if (nx < 0 || ny < 0 || nx >= cols || ny >= rows || grid[size_t(ny * cols + nx)] != 1) continue;
            grid[size_t(ny * cols + nx)] = 2;
            todo.push_back(ny * cols + nx);
          }
      }
    }
    return groups;
  }
  TempDir tmp_;
  QProcessEnvironment env_;
};

TEST_F(CommandLineOutputs, ImagesAreWrittenWithTheirSizeAndCompression) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  const std::string png = tmp_.file("out/view.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=640x480", QString::fromStdString("/out=" + png), dxf}), 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(640, 480));
  // The drawing's lines are on the white background.
  EXPECT_GT(dark_pixels(image), 100);
  EXPECT_LT(dark_pixels(image), 640 * 480 / 4);

  // An output folder: the file takes the drawing's name and the type's
  // extension; sub-type 2 of TIFF is LZW, 1 PackBits; the resolution is written.
  ASSERT_EQ(run({"/h", "/ne", "/s=tif,2", "/dpi=300", "/sz=900x700", QString::fromStdString("/out=" + tmp_.file("out")), dxf}), 0);
  const std::string tif = tmp_.file("out/plan.tif");
  EXPECT_EQ(QImage(QString::fromStdString(tif)).size(), QSize(900, 700));
  EXPECT_EQ(tiff_tag(tif, TIFFTAG_COMPRESSION), COMPRESSION_LZW);
  EXPECT_EQ(QImage(QString::fromStdString(tif)).dotsPerMeterX(), 11811);
  ASSERT_EQ(run({"/h", "/ne", "/s=tif,1", "/sz=300x200", QString::fromStdString("/out=" + tif), dxf}), 0);
  EXPECT_EQ(tiff_tag(tif, TIFFTAG_COMPRESSION), COMPRESSION_PACKBITS);
  EXPECT_EQ(QImage(QString::fromStdString(tif)).size(), QSize(300, 200));
}

// With VISTRANE_TIMES naming a file, the program writes the time stamps of
// its milestones there, in the order they happen, for timing it as a process
// (bench/process_times.sh); without it, no such file appears.
TEST_F(CommandLineOutputs, TimeStampsFollowTheRunWhenAskedFor) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  const std::string stamps = tmp_.file("out/stamps.txt");
  env_.insert("VISTRANE_TIMES", QString::fromStdString(stamps));
  ASSERT_EQ(run({"/h", "/ne", "/s=png", QString::fromStdString("/out=" + tmp_.file("out/a.png")), dxf}), 0);
  std::ifstream in(stamps);
  std::vector<std::string> events;
  double last_epoch = 0.0, last_elapsed = -1.0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    double epoch = 0.0, elapsed = 0.0;
    std::string event;
    ASSERT_TRUE(fields >> epoch >> elapsed) << line;
    std::getline(fields >> std::ws, event);
    EXPECT_GE(epoch, last_epoch) << line;
    EXPECT_GE(elapsed, last_elapsed) << line;
    last_epoch = epoch;
    last_elapsed = elapsed;
    // The views drawn and painted on the way (their number is the window's
    // business) come between the start and the open's end.
    if (event == "view drawn" || event == "painted") {
      EXPECT_EQ(events, std::vector<std::string>{"started"}) << event;
      continue;
    }
    events.push_back(event);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"started", "opened", "image saved", "closed", "exiting"}));

  env_.remove("VISTRANE_TIMES");
  std::filesystem::remove(stamps);
  ASSERT_EQ(run({"/h", "/ne", "/s=png", QString::fromStdString("/out=" + tmp_.file("out/b.png")), dxf}), 0);
  EXPECT_FALSE(std::filesystem::exists(stamps));
}

// "/z=x,y,size" opens the drawing on the square of that size about (x, y),
// and the image saved shows that square, not the whole drawing: the left
// side of a 100 x 100 square outline runs down the middle of the image.
TEST_F(CommandLineOutputs, TheStartUpViewSwitchSetsTheViewOfTheSavedImage) {
  std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n"
      "9\n$EXTMIN\n10\n0.0\n20\n0.0\n30\n0.0\n9\n$EXTMAX\n10\n100.0\n20\n100.0\n30\n0.0\n0\nENDSEC\n"
      // The start-up view applies to a drawing saved with an active view.
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n"
      "12\n50.0\n22\n50.0\n40\n110.0\n41\n1.0\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n";
  const double corners[5][2] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(corners[i][0]) + "\n20\n" + std::to_string(corners[i][1]) +
           "\n30\n0.0\n11\n" + std::to_string(corners[i + 1][0]) + "\n21\n" + std::to_string(corners[i + 1][1]) +
           "\n31\n0.0\n";
  dxf += "0\nENDSEC\n0\nEOF\n";
  const std::string path = tmp_.file("square.dxf");
  {
    std::ofstream out(path, std::ios::binary);
    out << dxf;
  }
  const std::string png = tmp_.file("out/square.png");
  // Columns holding dark pixels, and how many dark pixels there are.
  const auto dark_columns = [](const QImage& image, int& dark) {
    std::vector<int> columns;
    dark = 0;
    for (int x = 0; x < image.width(); ++x) {
      bool any = false;
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) any = true, ++dark;
      if (any) columns.push_back(x);
    }
    return columns;
  };
  const QStringList save = {"/h", "/ne", "/s=png", "/sz=400x300", QString::fromStdString("/out=" + png)};
  ASSERT_EQ(run(save + QStringList{QString::fromStdString(path)}), 0);
  int dark = 0;
  std::vector<int> columns = dark_columns(QImage(QString::fromStdString(png)), dark);
  ASSERT_FALSE(columns.empty());
  EXPECT_LT(columns.front(), 150) << "without the switch the whole square shows";
  EXPECT_GT(columns.back(), 250);

  std::filesystem::remove(png);
  ASSERT_EQ(run(save + QStringList{"/z=0,50,20", QString::fromStdString(path)}), 0);
  const QImage zoomed(QString::fromStdString(png));
  ASSERT_EQ(zoomed.size(), QSize(400, 300));
  columns = dark_columns(zoomed, dark);
  ASSERT_FALSE(columns.empty());
  EXPECT_GE(columns.front(), 195);
  EXPECT_LE(columns.back(), 205);
  EXPECT_GT(dark, 250) << "the side runs the image's height";

  // The switch acts on the first drawing only: a second drawing of the same
  // run, saved without an active view (which takes no start-up view), shows
  // the whole of itself.
  const std::string table_start = "0\nSECTION\n2\nTABLES\n", entities = "0\nSECTION\n2\nENTITIES\n";
  std::string plain = dxf;
  plain.erase(plain.find(table_start), plain.find(entities) - plain.find(table_start));
  const std::string second = tmp_.file("second.dxf");
  {
    std::ofstream out(second, std::ios::binary);
    out << plain;
  }
  const std::string folder = tmp_.file("both/");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=400x300", QString::fromStdString("/out=" + folder), "/z=0,50,20",
                 QString::fromStdString(path), QString::fromStdString(second)}),
            0);
  columns = dark_columns(QImage(QString::fromStdString(folder + "square.png")), dark);
  ASSERT_FALSE(columns.empty());
  EXPECT_GE(columns.front(), 195);
  columns = dark_columns(QImage(QString::fromStdString(folder + "second.png")), dark);
  ASSERT_FALSE(columns.empty());
  EXPECT_LT(columns.front(), 150) << "the second drawing is shown whole";
  EXPECT_GT(columns.back(), 250);
}

TEST_F(CommandLineOutputs, PdfIsOneA4PageBesideTheDrawingAndNeverReplacesAPdfDocument) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  ASSERT_EQ(run({"/pdf", dxf}), 0);
  PdfFile pdf;
  ASSERT_TRUE(pdf.open(tmp_.file("plan.pdf")));
  EXPECT_EQ(pdf.page_count(), 1);
  // A4 (595 x 842 points) turned for the wide drawing.
  const QSizeF page = pdf.page_size(0);
  EXPECT_NEAR(page.width(), 842.0, 1.0);
  EXPECT_NEAR(page.height(), 595.0, 1.0);
  const QImage drawn = pdf.render(0, QSize(842, 595), QRect(0, 0, 842, 595), 0);
  EXPECT_GT(dark_pixels(drawn), 50);
  pdf.close();

  // Written again over the old file.
  ASSERT_EQ(run({"/pdf", dxf}), 0);
  ASSERT_TRUE(pdf.open(tmp_.file("plan.pdf")));
  EXPECT_EQ(pdf.page_count(), 1);
  pdf.close();

  // The PDF document itself asked for as PDF: the next free numbered name,
  // the document's own file untouched.
  const auto size_before = std::filesystem::file_size(tmp_.file("plan.pdf"));
  const auto time_before = std::filesystem::last_write_time(tmp_.file("plan.pdf"));
  ASSERT_EQ(run({"/ne", "/pdf", QString::fromStdString(tmp_.file("plan.pdf"))}), 0);
  EXPECT_EQ(std::filesystem::file_size(tmp_.file("plan.pdf")), size_before);
  EXPECT_EQ(std::filesystem::last_write_time(tmp_.file("plan.pdf")), time_before);
  PdfFile copy;
  ASSERT_TRUE(copy.open(tmp_.file("plan001.pdf")));
  EXPECT_EQ(copy.page_count(), 1);
}

// "/out=" naming a folder puts the command line's PDF there under the
// drawing's name, whichever of the two switches comes first; one naming a
// PDF file writes that file; one naming a folder that does not exist fails.
// Nothing is written beside the drawing.
TEST_F(CommandLineOutputs, PdfGoesIntoTheOutputFolder) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  const QString out = QString::fromStdString("/out=" + tmp_.file("out"));
  const std::vector<QStringList> orders = {{"/ne", "/pdf", out, dxf}, {"/ne", out, "/pdf", dxf}};
  for (const QStringList& args : orders) {
    SCOPED_TRACE(args.join(' ').toStdString());
    std::filesystem::remove(tmp_.file("out/plan.pdf"));
    ASSERT_EQ(run(args), 0);
    PdfFile pdf;
    ASSERT_TRUE(pdf.open(tmp_.file("out/plan.pdf")));
    EXPECT_EQ(pdf.page_count(), 1);
    EXPECT_GT(dark_pixels(pdf.render(0, QSize(842, 595), QRect(0, 0, 842, 595), 0)), 50);
    pdf.close();
    EXPECT_FALSE(std::filesystem::exists(tmp_.file("plan.pdf")));
    EXPECT_FALSE(std::filesystem::exists(tmp_.file("plan.png")));
  }
  // A PDF file named: written under that name.
  ASSERT_EQ(run({"/ne", "/pdf", QString::fromStdString("/out=" + tmp_.file("out/sheet.pdf")), dxf}), 0);
  PdfFile named;
  ASSERT_TRUE(named.open(tmp_.file("out/sheet.pdf")));
  EXPECT_EQ(named.page_count(), 1);
  named.close();
  // A folder that does not exist: a failure, and no PDF anywhere.
  EXPECT_NE(run({"/ne", "/pdf", QString::fromStdString("/out=" + tmp_.file("missing")), dxf}), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("plan.pdf")));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("missing")));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("missing.pdf")));
}

// An archive is no drawing of its own: the drawings inside it are saved, each
// under its own name, and the run succeeds (it failed for the archive's own
// missing output, or wrote a blank picture over the drawing's).
TEST_F(CommandLineOutputs, AnArchivesDrawingsAreEachSaved) {
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf", std::ios::binary);
  const std::string plan((std::istreambuf_iterator<char>(in)), {});
  const QString archive = QString::fromStdString(tmp_.file("set.zip"));
  ASSERT_TRUE(write_zip_fixture(archive.toStdString(), {{"east.dxf", plan}, {"west.dxf", plan}}));
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=320x200", QString::fromStdString("/out=" + tmp_.file("out")), archive}), 0);
  for (const char* name : {"out/east.png", "out/west.png"}) {
    const QImage image(QString::fromStdString(tmp_.file(name)));
    EXPECT_GT(dark_pixels(image), 50) << name;
  }
  std::filesystem::remove_all(tmp_.file("out"));
  std::filesystem::create_directories(tmp_.file("out"));
  ASSERT_TRUE(write_zip_fixture(archive.toStdString(), {{"east.dxf", plan}}));
  const std::string png = tmp_.file("out/one.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=320x200", QString::fromStdString("/out=" + png), archive}), 0);
  EXPECT_GT(dark_pixels(QImage(QString::fromStdString(png))), 50) << "the drawing's picture, not a blank one";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp_.file("out")), {}), 1);
  ASSERT_EQ(run({"/ne", "/pdf", QString::fromStdString("/out=" + tmp_.file("out")), archive}), 0);
  EXPECT_TRUE(std::filesystem::exists(tmp_.file("out/east.pdf")));
}

// A run maps only the libraries its files need: libtiff, giflib, libzip,
// shapelib and our plug-ins over them (and over poppler) are loaded by the
// first file that needs one, never at the start; nor are Qt's image format
// plug-ins (TIFF, WebP, JPEG, MNG), which a toolbar's extension icon loaded. The libraries each run loaded are
// those the dynamic loader reports (LD_DEBUG=files), dlopen included.
TEST_F(CommandLineOutputs, ARunLoadsOnlyTheLibrariesItsFilesNeed) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf", std::ios::binary);
  const std::string plan((std::istreambuf_iterator<char>(in)), {});
  const QString archive = QString::fromStdString(tmp_.file("set.zip"));
  ASSERT_TRUE(write_zip_fixture(archive.toStdString(), {{"east.dxf", plan}}));
  const QString out = QString::fromStdString("/out=" + tmp_.file("out"));
  const std::vector<std::string> libraries = {"libvistrane_raster.so", "libgif.so",    "libvistrane_zip.so",
                                              "libzip.so",             "libcrypto.so", "libbz2.so",
                                              "libvistrane_shp.so",    "libshp.so",    "libvistrane_pdf.so",
                                              "libpoppler",            "libtiff.so",   "libqtiff.so",
                                              "libqjpeg.so",           "libqwebp.so"};
  struct Case {
    const char* name;
    QStringList args;
    std::vector<std::string> loaded;  // of the libraries above
  };
  const std::vector<Case> cases = {
      {"png", {"/h", "/ne", "/s=png", "/sz=320x200", out, dxf}, {}},
      {"pdf", {"/ne", "/pdf", out, dxf}, {}},
      {"packbits tiff", {"/h", "/ne", "/s=tif,1", "/sz=320x200", out, dxf}, {"libvistrane_raster.so", "libgif.so", "libtiff.so"}},
      {"gif", {"/h", "/ne", "/s=gif", "/sz=320x200", out, dxf}, {"libvistrane_raster.so", "libgif.so", "libtiff.so"}},
      {"zip archive",
       {"/h", "/ne", "/s=png", "/sz=320x200", out, archive},
       {"libvistrane_zip.so", "libzip.so", "libcrypto.so", "libbz2.so"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string log = tmp_.file("ld" + std::to_string(i));
    QProcessEnvironment env = env_;
    env.insert("LD_DEBUG", "files");
    env.insert("LD_DEBUG_OUTPUT", QString::fromStdString(log));
    ASSERT_EQ(run_program_to_end(env, tmp_.path(), c.args), 0) << c.name;
    // The loader writes its report to LOG.<process id>.
    std::string report;
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.path()))
      if (entry.path().filename().string().rfind("ld" + std::to_string(i) + ".", 0) == 0) {
        std::ifstream file(entry.path());
        report.append(std::istreambuf_iterator<char>(file), {});
      }
    ASSERT_NE(report.find("file=libQt6Core.so"), std::string::npos) << c.name << ": no loader report";
    for (const std::string& library : libraries) {
      // "file=NAME" for a library needed by another, "file=/FOLDER/NAME" for one opened by full path.
      const bool loaded = report.find("file=" + library) != std::string::npos ||
                          report.find("/" + library) != std::string::npos;
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), library) != c.loaded.end();
      EXPECT_EQ(loaded, expected) << c.name << ": " << library;
    }
  }
}

TEST_F(CommandLineOutputs, AnUnreadableDrawingOrAnUnwritableFileEndsWithAFailure) {
  tmp_.write("broken.dxf", "not a drawing\n");
  const QString broken = QString::fromStdString(tmp_.file("broken.dxf"));
  EXPECT_NE(run({"/h", "/ne", "/s=png", QString::fromStdString("/out=" + tmp_.file("out/b.png")), broken}), 0);
  // Off-screen no box can be answered: without "/ne" the run still ends.
  EXPECT_GT(run({"/h", "/s=png", QString::fromStdString("/out=" + tmp_.file("out/c.png")), broken}), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("out/b.png")));
  EXPECT_NE(run({"/ne", "/pdf", broken}), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("broken.pdf")));
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  EXPECT_NE(run({"/h", "/ne", "/s=png", QString::fromStdString("/out=" + tmp_.file("missing/x.png")), dxf}), 0);
}

// A print that cannot be made ends the program with a failure: a printer
// CUPS does not know (and, where no print queue is installed at all, the
// default printer).
TEST_F(CommandLineOutputs, APrintThatCannotBeMadeEndsWithAFailure) {
  const QString dxf = QString::fromStdString(drawing("plan.dxf"));
  EXPECT_NE(run({"/h", "/ne", "/p", "/pr=No Such Printer Of The Tests", dxf}), 0);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    EXPECT_NE(run({"/h", "/ne", "/p", dxf}), 0);
  }
}

// A drawing saved on its layout of three viewports, each showing texts on
// Layer1 (red) and Layer2 (green): one viewport freezes nothing, one freezes
// Layer1, one Layer2. The saved picture of the layout shows each layer in two
// of the three viewports.
TEST_F(CommandLineOutputs, AViewportHidesTheLayersItFreezes) {
  const std::string dxf = tmp_.file("frozen.dxf");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__viewport_frozen_layers.dxf", dxf);
  const std::string png = tmp_.file("out/layout.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=1200x750", QString::fromStdString("/out=" + png),
                 QString::fromStdString(dxf)}),
            0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; };
  const auto green = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80; };
  EXPECT_EQ(colour_groups(image, red), 2);
  EXPECT_EQ(colour_groups(image, green), 2);
}

// Drawings saved on a layout: the image shows the layout's whole sheet (its
// paper limits), fitted and centred, not a part of it nor a corner of the
// model's limits.
TEST_F(CommandLineOutputs, ALayoutsImageFitsItsSheet) {
  for (const char* name : {"ezdxf__text_in_viewports.dxf", "ezdxf__viewport_frozen_layers.dxf"}) {
    SCOPED_TRACE(name);
    const std::string dxf = tmp_.file(name);
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/" + name, dxf,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string png = tmp_.file("out/sheet.png");
    ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=480x360", QString::fromStdString("/out=" + png),
                   QString::fromStdString(dxf)}),
              0);
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 20) << "nothing cut off at the left";
    EXPECT_GE(ink.top(), 20) << "nor at the top";
    EXPECT_LE(ink.right(), image.width() - 20) << "nor at the right";
    EXPECT_LE(ink.bottom(), image.height() - 20) << "nor at the bottom";
    // What these sheets draw spans over 60 % of their width, and the sheet
    // spans the image less its margins: over two fifths of the image. The
    // sheet sits in the middle.
    EXPECT_GT(ink.width(), image.width() * 2 / 5) << "the sheet fills the image";
    EXPECT_NEAR(ink.center().x(), image.width() / 2, image.width() / 6);
    EXPECT_NEAR(ink.center().y(), image.height() / 2, image.height() / 6);
  }
}

// One block, whose lower part (a polyline and a circle) is drawn by block,
// referenced on a blue and a red layer (by layer) and twice in yellow; nothing
// else in the drawing is yellow. The by-block parts take the references'
// colour: the saved picture holds yellow (they drew black before).
TEST_F(CommandLineOutputs, PartsDrawnByBlockTakeTheReferencesColour) {
  const std::string dxf = tmp_.file("colors.dxf");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__colors.dxf", dxf);
  const std::string png = tmp_.file("out/colors.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=800x600", QString::fromStdString("/out=" + png),
                 QString::fromStdString(dxf)}),
            0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const auto yellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; };
  EXPECT_EQ(colour_groups(image, yellow), 2) << "the two yellow references' by-block parts";
}

// DWG files of R11/R12, R10 and 2.10 are drawn as the R12 DXF of the same
// drawing: the saved pictures are the same, pixel for pixel.
TEST_F(CommandLineOutputs, AnOldDwgIsDrawnAsItsDxfTwin) {
  for (const char* tag : {"AC1009", "AC1006", "AC2.10"}) {
    const dwgkit::OldDwgTwin twin = dwgkit::sample_old_drawing(tag);
    const std::string name = tag;
    const std::vector<uint8_t> bytes = twin.dwg();
    tmp_.write(name + ".dwg", std::string(bytes.begin(), bytes.end()));
    tmp_.write(name + ".dxf", twin.dxf());
    QImage images[2];
    for (int k = 0; k < 2; ++k) {
      const std::string file = tmp_.file(name + (k == 0 ? ".dwg" : ".dxf"));
      const std::string png = tmp_.file("out/" + name + std::to_string(k) + ".png");
      ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=640x480", QString::fromStdString("/out=" + png),
                     QString::fromStdString(file)}),
                0)
          << file;
      images[k] = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(images[k].isNull()) << png;
    }
    EXPECT_GT(dark_pixels(images[1]), 500) << name;
    EXPECT_TRUE(images[0] == images[1]) << name << ": the DWG's picture differs from the DXF's";
  }
}

// Lengths of the runs of pixels that match along a row (dy 1: a column)
// from its first matching pixel to its last: dashes at even places, the gaps
// between them at odd ones.
std::vector<int> runs_along(const QImage& image, int at, bool column, bool (*match)(QRgb)) {
  const int n = column ? image.height() : image.width();
  std::vector<int> runs;
  bool in_dash = false;
  for (int i = 0; i < n; ++i) {
    const bool on = match(column ? image.pixel(at, i) : image.pixel(i, at));
    if (runs.empty() && !on) continue;
    if (runs.empty() || on != in_dash) runs.push_back(0), in_dash = on;
    ++runs.back();
  }
  if (!runs.empty() && !in_dash) runs.pop_back();
  return runs;
}

// The row (column) holding the most matching pixels.
int fullest_line(const QImage& image, bool column, bool (*match)(QRgb)) {
  int best = 0, most = -1;
  const int lines = column ? image.width() : image.height(), n = column ? image.height() : image.width();
  for (int l = 0; l < lines; ++l) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += match(column ? image.pixel(l, i) : image.pixel(i, l)) ? 1 : 0;
    if (count > most) most = count, best = l;
  }
  return best;
}

// The viewports of a layout on a layer whose line type is dashed (dash and
// gap of 2 paper units each, blue): along the frames' edges the saved picture
// shows dashes of one length and gaps of one length (a pixel either way),
// running along each side from a half dash at the corners, not a pattern that
// starts again at every dash or segment.
TEST_F(CommandLineOutputs, ADashedViewportFrameRunsItsDashesAlongEachSide) {
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__viewport_frozen_layers.dxf");
  std::stringstream text;
  text << in.rdbuf();
  std::string dxf_text = text.str();
  const std::string layer0 = "  2\n0\n 70\n     0\n 62\n     7\n  6\nContinuous\n";
  const size_t layer_at = dxf_text.find(layer0);
  ASSERT_NE(layer_at, std::string::npos);
  dxf_text.replace(layer_at, layer0.size(), "  2\n0\n 70\n     0\n 62\n     5\n  6\nDASHED\n");
  const size_t table_end = dxf_text.find("  0\nENDTAB\n", dxf_text.find("  2\nContinuous\n"));
  ASSERT_NE(table_end, std::string::npos);
  dxf_text.insert(table_end,
                  "  0\nLTYPE\n  5\nF00\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
                  "  2\nDASHED\n 70\n     0\n  3\nDashed\n 72\n    65\n 73\n     2\n 40\n4.0\n"
                  " 49\n2.0\n 74\n     0\n 49\n-2.0\n 74\n     0\n");
  const std::string dxf = tmp_.file("dashed_frames.dxf");
  std::ofstream(dxf, std::ios::binary) << dxf_text;
  const std::string png = tmp_.file("out/frames.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=1200x750", QString::fromStdString("/out=" + png),
                 QString::fromStdString(dxf)}),
            0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const auto blue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; };
  for (const bool column : {false, true}) {
    SCOPED_TRACE(column ? "a frame's side" : "a frame's top or bottom");
    const std::vector<int> runs = runs_along(image, fullest_line(image, column, blue), column, blue);
    ASSERT_GE(runs.size(), 41u);
    // The gaps between frames and the half dashes at their corners left
    // aside, every dash and every gap has the length of the one after the
    // first half dash.
    const int dash = runs[2], gap = runs[1];
    EXPECT_GT(dash, 3);
    EXPECT_GT(gap, 2);
    int dashes = 0;
    for (size_t k = 1; k + 1 < runs.size(); ++k) {
      const bool is_gap = k % 2 == 1;
      if (is_gap && runs[k] > 4 * gap) continue;
      const bool corner = !is_gap && (runs[k - 1] > 4 * gap || runs[k + 1] > 4 * gap);
      if (corner) continue;
      EXPECT_LE(std::abs(runs[k] - (is_gap ? gap : dash)), 1) << (is_gap ? "gap " : "dash ") << k;
      if (!is_gap) ++dashes;
    }
    EXPECT_GE(dashes, 20);
  }
}

// A plot drawn in a line type (LT 2, a pattern of 40 mm) is dashed in the
// saved picture; the same line without it is one solid run.
TEST_F(CommandLineOutputs, PlotLinesOfALineTypeAreDrawnDashed) {
  const std::string plot = tmp_.file("dashed.plt");
  std::ofstream(plot, std::ios::binary) << "IN;SP2;PU0,0;PD40000,0;PU0,20000;LT2,40,1;PD40000,20000;PU;";
  const std::string png = tmp_.file("out/dashed.png");
  ASSERT_EQ(run({"/h", "/ne", "/s=png", "/sz=1200x750", QString::fromStdString("/out=" + png),
                 QString::fromStdString(plot)}),
            0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; };
  // Each line's row: the one of most red pixels in the upper and lower half.
  std::vector<int> rows;
  for (const bool upper : {true, false}) {
    int best = -1, most = 0;
    for (int y = upper ? 0 : image.height() / 2; y < (upper ? image.height() / 2 : image.height()); ++y) {
      int count = 0;
      for (int x = 0; x < image.width(); ++x) count += red(image.pixel(x, y)) ? 1 : 0;
      if (count > most) most = count, best = y;
    }
    ASSERT_GE(best, 0) << (upper ? "the dashed line" : "the solid line");
    rows.push_back(best);
  }
  const std::vector<int> dashed = runs_along(image, rows[0], false, red);
  const std::vector<int> solid = runs_along(image, rows[1], false, red);
  EXPECT_EQ(solid.size(), 1u) << "the line without a line type";
  ASSERT_GE(dashed.size(), 2u * 20) << "dashes and gaps of the line in LT 2";
  for (size_t k = 1; k + 1 < dashed.size(); k += 2) EXPECT_GE(dashed[k], 3) << "gap " << k;
}

}  // namespace
