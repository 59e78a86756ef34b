// Command-line printing to PDF, run as the program itself without a window
// ("/ne"): "/pdf" over several drawings, its options on an existing file,
// the PDF printer named with "/pr=" for "/p", and the paper that a PDF
// document's page chooses. Each run has a time limit and its exit code must
// tell whether everything was printed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "app/testing/private_print_scheduler.h"
#include "app/testing/program_process.h"
#include "runtime/testing/pdf_tools.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

namespace fs = std::filesystem;

class CommandLinePdf : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
  }
  // A DXF drawing of a frame w × h with its diagonals beside the tests' files.
  std::string frame_drawing(const std::string& name, double w, double h) {
    const std::string path = tmp_.file(name);
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    const double lines[][4] = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}, {0, 0, w, h}, {0, h, w, 0}};
    for (const auto& l : lines)
      out << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n30\n0\n11\n" << l[2] << "\n21\n" << l[3]
          << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
  }
  // A one-page PDF document of that page layout with a frame on it.
  std::string pdf_document(const std::string& name, const QPageLayout& layout) {
    const std::string path = tmp_.file(name);
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 20));
    painter.drawRect(painter.viewport().adjusted(200, 200, -200, -200));
    painter.end();
    return path;
  }
  // Runs the program to its end: its exit code, or -1 when it did not end.
  int run_program(const QStringList& args) { return run_program_to_end(env_, tmp_.path(), args); }
  static QSizeF page_points(const std::string& pdf) { return pdf_tools::page_size(pdf, 1); }

  TempDir tmp_;
  QProcessEnvironment env_;
};

// Every drawing named is printed to its own PDF; an unreadable one fails
// the run but does not stop the others.
TEST_F(CommandLinePdf, EveryDrawingNamedGetsItsPdf) {
  const QString a = QString::fromStdString(frame_drawing("a.dxf", 300, 100));
  const QString b = QString::fromStdString(frame_drawing("b.dxf", 100, 300));
  ASSERT_EQ(run_program({"/ne", "/pdf", a, b}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("a.pdf")), 1);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("b.pdf")), 1);
  fs::remove(tmp_.file("a.pdf"));
  std::ofstream(tmp_.file("b.dxf"), std::ios::trunc) << "not a drawing\n";
  EXPECT_GT(run_program({"/ne", "/pdf", a, b}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("a.pdf")), 1) << "the readable drawing is still printed";
}

// "/pdf" replaces an existing file, "/pdf4" keeps it and writes the next
// free numbered name. "/pdf64" (opening the file afterwards, which the
// print tests check) still ends well where no desktop can open it.
TEST_F(CommandLinePdf, TheOptionsDecideWhatHappensToAnExistingFile) {
  const QString dxf = QString::fromStdString(frame_drawing("plan.dxf", 300, 100));
  std::ofstream(tmp_.file("plan.pdf")) << "old";
  ASSERT_EQ(run_program({"/ne", "/pdf4", dxf}), 0);
  std::ifstream old(tmp_.file("plan.pdf"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old") << "kept";
  EXPECT_EQ(pdf_tools::pages(tmp_.file("plan001.pdf")), 1);
  ASSERT_EQ(run_program({"/ne", "/pdf4", dxf}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("plan002.pdf")), 1);
  ASSERT_EQ(run_program({"/ne", "/pdf", dxf}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("plan.pdf")), 1) << "replaced";
  fs::remove(tmp_.file("plan.pdf"));
  ASSERT_EQ(run_program({"/ne", "/pdf64", dxf}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("plan.pdf")), 1);
  for (const auto& e : fs::directory_iterator(tmp_.path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// "/p" with a PDF printer named by "/pr=" prints through the PDF output
// beside the drawing; "/po=" fixes the orientation of its A4 pages.
TEST_F(CommandLinePdf, ThePdfPrinterNamedOnTheCommandLinePrintsBesideTheDrawing) {
  const QString tall = QString::fromStdString(frame_drawing("tall.dxf", 100, 300));
  ASSERT_EQ(run_program({"/ne", "/p", "/pr=PDFX3", tall}), 0);
  ASSERT_EQ(pdf_tools::pages(tmp_.file("tall.pdf")), 1);
  const std::pair<const char*, QSizeF> orientations[] = {{"/po=1", QSizeF(595.3, 841.9)},
                                                         {"/po=2", QSizeF(841.9, 595.3)}};
  for (const auto& [po, size] : orientations) {
    fs::remove(tmp_.file("tall.pdf"));
    ASSERT_EQ(run_program({"/ne", "/p", "/pr=pdf-xchange 3.0", po, tall}), 0) << po;
    EXPECT_NEAR(page_points(tmp_.file("tall.pdf")).width(), size.width(), 1.0) << po;
    EXPECT_NEAR(page_points(tmp_.file("tall.pdf")).height(), size.height(), 1.0) << po;
  }
}

// A PDF document printed to PDF: its page chooses the paper, A4 in the
// page's orientation or a page of its own size, and the document itself is
// never written over.
TEST_F(CommandLinePdf, APdfDocumentsPageChoosesThePaper) {
  const QMarginsF none(0, 0, 0, 0);
  struct Case {
    const char* name;
    QPageLayout layout;
    double w, h;  // points
  } cases[] = {
      {"upright", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, none), 595.3, 841.9},
      {"across", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, none), 841.9, 595.3},
      {"own",
       QPageLayout(QPageSize(QSizeF(100, 150), QPageSize::Millimeter, "", QPageSize::ExactMatch),
                   QPageLayout::Portrait, none),
       283.5, 425.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = pdf_document(std::string(c.name) + ".pdf", c.layout);
    const auto before = fs::last_write_time(source);
    ASSERT_EQ(run_program({"/ne", "/pdf", QString::fromStdString(source)}), 0);
    EXPECT_EQ(fs::last_write_time(source), before);
    const std::string printed = tmp_.file(std::string(c.name) + "001.pdf");
    ASSERT_EQ(pdf_tools::pages(printed), 1);
    EXPECT_NEAR(page_points(printed).width(), c.w, 1.0);
    EXPECT_NEAR(page_points(printed).height(), c.h, 1.0);
  }
}

// The PDF's printer units are those of the "dpi" of section PDF-XChange of
// the user ini, 2400 without one: the page's content is drawn on a grid of
// 1/1200 or 1/2400 inch (its coordinate matrix, as pdftocairo gives it, is
// 72/1200 = 0.06 or 72/2400 = 0.03 points a unit), and the page is A4
// whatever the grid.
TEST_F(CommandLinePdf, ThePdfDpiOfTheUserIniIsTaken) {
  const QString dxf = QString::fromStdString(frame_drawing("plan.dxf", 300, 100));
  const struct {
    const char* user_ini;
    const char* matrix;
  } cases[] = {
      {"[PDF-XChange]\ndpi=1200\n", "matrix(0.06,0,0,0.06,"},
      {"", "matrix(0.03,0,0,0.03,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user_ini);
    // The user ini of the user's data folder.
    tmp_.write("home/.local/share/Orbelco/VT9.0/vtuser.ini", c.user_ini);
    ASSERT_EQ(run_program({"/ne", "/pdf", dxf}), 0);
    const std::string svg = pdf_tools::svg(tmp_.file("plan.pdf"), 1);
    EXPECT_NE(svg.find(c.matrix), std::string::npos) << svg.substr(0, 2000);
    EXPECT_NEAR(page_points(tmp_.file("plan.pdf")).width(), 841.9, 1.0);
    EXPECT_NEAR(page_points(tmp_.file("plan.pdf")).height(), 595.3, 1.0);
  }
}

// Colour 7 prints black on white paper, fills included: a SOLID of colour
// 7, a TRACE on a layer of colour 7 (by layer) and a SOLID by layer on it,
// three squares side by side, print filled black (they printed hollow, filled
// with white), as the image save draws them.
TEST_F(CommandLinePdf, ColourSevenFillsPrintBlack) {
  const std::string dxf = tmp_.file("fills.dxf");
  {
    std::ofstream out(dxf);
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
           "0\nLAYER\n2\nL7\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n";
    const struct {
      const char* kind;
      const char* layer;
      const char* colour;  // group 62, or none for by layer
      double x;
    } squares[] = {{"SOLID", "0", "7", 0}, {"TRACE", "L7", nullptr, 200}, {"SOLID", "L7", nullptr, 400}};
    for (const auto& q : squares) {
      out << "0\n" << q.kind << "\n8\n" << q.layer << "\n";
      if (q.colour) out << "62\n" << q.colour << "\n";
      out << "10\n" << q.x << "\n20\n0\n30\n0\n11\n" << q.x + 100 << "\n21\n0\n31\n0\n12\n" << q.x
          << "\n22\n100\n32\n0\n13\n" << q.x + 100 << "\n23\n100\n33\n0\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_EQ(run_program({"/ne", "/pdf", QString::fromStdString(dxf)}), 0);
  const QImage page = pdf_tools::render(tmp_.file("fills.pdf"), 1, 50, tmp_.file("fills-page"));
  ASSERT_FALSE(page.isNull());
  // The squares' extents on the page: where ink is.
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  ASSERT_GT(ink.width(), 50);
  for (int i = 0; i < 3; ++i) {
    // The middle of square i: its left edge at 0, 200, 400 of 500 units.
    const int x = ink.left() + int(ink.width() * (i * 200 + 50) / 500.0), y = ink.center().y();
    EXPECT_LT(qGray(page.pixel(x, y)), 60) << "square " << i << " is not filled black";
  }
}

// A fitted print fills the paper less its margin of 1.25 % (the PDF page
// has no hard margins), on paper turned the drawing's way, and nothing of
// it is cut: a wide and a tall frame with its diagonals, and a picture
// opened as a raster document (a frame 600 × 300 pixels). They used 74 %
// of the page's width, tall ones lay on landscape paper, and a raster
// document lost an eighth at each side.
TEST_F(CommandLinePdf, AFittedPrintFillsThePaperItsWay) {
  {
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(0, 0, 600, 6, Qt::black), p.fillRect(0, 294, 600, 6, Qt::black);
    p.fillRect(0, 0, 6, 300, Qt::black), p.fillRect(594, 0, 6, 300, Qt::black);
    p.end();
    ASSERT_TRUE(picture.save(QString::fromStdString(tmp_.file("picture.png"))));
  }
  struct Case {
    std::string document;
    bool landscape;
    double shape;  // the drawing's width over its height
  } cases[] = {{frame_drawing("wide.dxf", 1000, 100), true, 10.0},
               {frame_drawing("tall.dxf", 100, 400), false, 0.25},
               {tmp_.file("picture.png"), true, 2.0}};
  for (const Case& c : cases) {
    ASSERT_EQ(run_program({"/ne", "/pdf", QString::fromStdString(c.document)}), 0) << c.document;
    const std::string pdf = c.document.substr(0, c.document.rfind('.')) + ".pdf";
    const QImage page = pdf_tools::render(pdf, 1, 40, tmp_.file("fit-page"));
    ASSERT_FALSE(page.isNull()) << c.document;
    EXPECT_EQ(page.width() > page.height(), c.landscape) << c.document;
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << c.document;
    // The longer side spans the page less its margin; nothing reaches the
    // page's edge (that part would be cut off).
    const bool across = c.shape >= double(page.width()) / page.height();
    const double filled = across ? double(ink.width()) / page.width() : double(ink.height()) / page.height();
    EXPECT_GE(filled, 0.975) << c.document;
    EXPECT_LE(filled, 0.995) << c.document;
    EXPECT_GE(ink.left(), 1) << c.document;
    EXPECT_GE(ink.top(), 1) << c.document;
    EXPECT_LE(ink.right(), page.width() - 2) << c.document;
    EXPECT_LE(ink.bottom(), page.height() - 2) << c.document;
    EXPECT_NEAR(double(ink.width()) / ink.height(), c.shape, c.shape * 0.03) << c.document;
  }
}

// A drawing with nothing in it prints as a blank page and the run ends
// well, as its image save is a blank picture (it failed with "The output of
// ... could not be written", though nothing was wrong with the output).
TEST_F(CommandLinePdf, AnEmptyDrawingPrintsABlankPage) {
  // A drawing of the corpus with its tables and nothing drawn.
  const std::string dxf = tmp_.file("empty.dxf");
  fs::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__small_r14.dxf", dxf);
  ASSERT_EQ(run_program({"/ne", "/pdf", QString::fromStdString(dxf)}), 0);
  EXPECT_EQ(pdf_tools::pages(tmp_.file("empty.pdf")), 1);
  const QImage page = pdf_tools::render(tmp_.file("empty.pdf"), 1, 30, tmp_.file("empty-page"));
  ASSERT_FALSE(page.isNull());
  int inked = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) inked += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
  EXPECT_EQ(inked, 0);
}

// A printed arc keeps to its curve: the corpus's part outline (blue, 3.5 x
// 1.5 units) around a circle of radius 0.3 made of two arcs (cyan), printed
// to PDF and rendered by poppler at 300 dpi. The outline's ink gives the
// page's scale; every cyan pixel of the circle's left half (the right half
// meets a short line and a small arc) lies within three pixels of the
// circle. Its chords were counted for a dot of the display scale, some 180
// printer dots of the 2400 dpi PDF, and strayed by seven pixels.
TEST_F(CommandLinePdf, APrintedArcKeepsToItsCurve) {
  const std::string dxf = tmp_.file("part.dxf");
  fs::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__AC1003_LINE_Example.dxf", dxf);
  ASSERT_EQ(run_program({"/ne", "/pdf", QString::fromStdString(dxf)}), 0);
  const QImage page = pdf_tools::render(tmp_.file("part.pdf"), 1, 300, tmp_.file("part-page"));
  ASSERT_FALSE(page.isNull());
  QRect outline;
  std::vector<QPoint> cyan;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 100) outline |= QRect(x, y, 1, 1);
      if (c.blue() > 150 && c.green() > 150 && c.red() < 100) cyan.emplace_back(x, y);
    }
  ASSERT_GT(outline.width(), 1000);
  const double scale = (outline.width() - 1) / 3.5;  // pixels a drawing unit
  EXPECT_NEAR((outline.height() - 1) / scale, 1.5, 0.01);
  const double cx = outline.left() + 1.75 * scale, cy = outline.bottom() - 0.75 * scale, r = 0.3 * scale;
  double worst = 0.0;
  int on_circle = 0;
  for (const QPoint& p : cyan) {
    const double d = std::hypot(p.x() - cx, p.y() - cy);
    if (p.x() >= cx || std::fabs(d - r) > 0.1 * r) continue;
    ++on_circle;
    worst = std::max(worst, std::fabs(d - r));
  }
  EXPECT_GT(on_circle, int(r)) << "the circle's left half is inked";
  EXPECT_LE(worst, 3.0) << "pixels between the printed circle and the curve";
}

// A file system mounted for a test (a small tmpfs, or a read-only bind
// mount of a folder), unmounted at the end; where mounting is not allowed
// (not root, no mount namespace) mounted() is false.
class TestMount {
 public:
  TestMount(const std::string& at, const QStringList& first, const QStringList& then = {}) : at_(at) {
    fs::create_directories(at);
    ok_ = mount(first) && (then.isEmpty() || mount(then));
    if (!ok_) unmount();
  }
  ~TestMount() { unmount(); }
  bool mounted() const { return ok_; }

 private:
  static bool mount(const QStringList& args) {
    QProcess p;
    p.start("mount", args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  void unmount() {
    QProcess p;
    p.start("umount", {QString::fromStdString(at_)});
    p.waitForFinished(10000);
  }
  std::string at_;
  bool ok_ = false;
};

// A PDF that cannot be written, on a file system that is full or mounted
// read-only, ends the run with a failure and one line naming the PDF and
// the system's reason; the PDF that was there is kept as it was and no
// temporary file is left.
TEST_F(CommandLinePdf, APdfThatCannotBeWrittenKeepsTheOldOne) {
  const std::string old_pdf = "%PDF-1.4 the PDF printed before\n%%EOF\n";
  struct Case {
    const char* what;
    const char* said;
  } cases[] = {{"full", "No space left on device"}, {"read-only", "Read-only file system"}};
  for (const Case& c : cases) {
    const std::string folder = tmp_.file(std::string("mounted-") + c.what);
    std::unique_ptr<TestMount> mount;
    if (std::string(c.what) == "full") {
      mount = std::make_unique<TestMount>(folder, QStringList{"-t", "tmpfs", "-o", "size=256k", "tmpfs",
                                                              QString::fromStdString(folder)});
      if (!mount->mounted()) GTEST_SKIP() << "a file system cannot be mounted here (mount needs root)";
      fs::copy_file(frame_drawing("plan.dxf", 300, 100), folder + "/plan.dxf");
      std::ofstream(folder + "/plan.pdf", std::ios::binary) << old_pdf;
      // Fill what is left.
      std::ofstream fill(folder + "/fill", std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 1024 && fill.write(block.data(), std::streamsize(block.size())); ++i) fill.flush();
    } else {
      const std::string source = tmp_.file("bind-source");
      fs::create_directories(source);
      fs::copy_file(frame_drawing("plan.dxf", 300, 100), source + "/plan.dxf", fs::copy_options::overwrite_existing);
      std::ofstream(source + "/plan.pdf", std::ios::binary) << old_pdf;
      mount = std::make_unique<TestMount>(
          folder, QStringList{"--bind", QString::fromStdString(source), QString::fromStdString(folder)},
          QStringList{"-o", "remount,bind,ro", QString::fromStdString(folder)});
      if (!mount->mounted()) GTEST_SKIP() << "a folder cannot be bind-mounted here (mount needs root)";
    }
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(VT_PROGRAM, {"/ne", "/pdf", QString::fromStdString(folder + "/plan.dxf")});
    ASSERT_TRUE(p.waitForFinished(90000)) << c.what;
    const std::string said = QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    EXPECT_GT(p.exitCode(), 0) << c.what << ": " << said;
    EXPECT_NE(said.find("The PDF file " + folder + "/plan.pdf could not be written: " + c.said), std::string::npos)
        << c.what << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_EQ(tmp_.read(fs::path(folder).filename().string() + "/plan.pdf"), old_pdf) << c.what;
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << c.what << ": " << e.path();
  }
}

// On a print queue (of a private scheduler) "/p" with "/pc=2" prints one
// job of two copies and ends well.
TEST_F(CommandLinePdf, APrintQueueTakesTheJob) {
  const std::string missing = PrivatePrintScheduler::missing();
  if (!missing.empty()) GTEST_SKIP() << "No private print scheduler can run here: " << missing;
  PrivatePrintScheduler cups(tmp_);
  std::string why;
  ASSERT_TRUE(cups.start(why)) << why;
  ASSERT_EQ(cups.add_queue("Plotter", tmp_.file("plotter.pdf")), "");
  cups.point_at(env_);
  const QString dxf = QString::fromStdString(frame_drawing("plan.dxf", 300, 100));
  EXPECT_EQ(run_program({"/ne", "/p", "/pr=Plotter", "/pc=2", dxf}), 0);
  // The job as the scheduler keeps it: its queue and its copies.
  const std::string jobs = cups.tool("lpstat", {"-W", "all", "-o", "Plotter"});
  EXPECT_NE(jobs.find("Plotter-1"), std::string::npos) << jobs;
  EXPECT_EQ(jobs.find("Plotter-2"), std::string::npos) << jobs;
  EXPECT_EQ(cups.job_copies(1), 2);
}

}  // namespace
