// Paper shows what the screen shows: every drawing and plot of the corpus
// (and the small drawings of testdata/print) is
// printed to PDF and saved as a picture in two runs of the program; each
// PDF's first page, rendered by poppler to the extents of the picture's
// ink, has its ink where the picture has it (each inked pixel within 2
// pixels of ink in the other, for at least 97 % of the ink of both). A
// raster document's page agrees with its picture by colour instead.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "app/testing/ink_compare.h"
#include "app/testing/program_process.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Runs the program on every file with the arguments before them.
int run_all(const QProcessEnvironment& env, const std::string& cwd, QStringList args,
            const std::vector<std::string>& files) {
  for (const std::string& f : files) args << QString::fromStdString(f);
  return run_program_to_end(env, cwd, args, 600000);
}

TEST(ScreenAndPaper, EveryCorpusDrawingPrintsAsItsPictureShowsIt) {
  ensure_qt_app();
  TempDir tmp;
  const QProcessEnvironment env = private_program_environment(tmp);
  fs::create_directories(tmp.file("pdf"));
  fs::create_directories(tmp.file("png"));
  std::vector<std::string> files;
  for (const char* folder : {"dxf", "dwg", "hpgl"})
    for (const auto& e : fs::directory_iterator(std::string(VT_TESTDATA) + "/corpus/" + folder)) {
      const std::string copy = tmp.file(e.path().filename().string());
      fs::copy_file(e.path(), copy);
      files.push_back(copy);
    }
  // Small drawings of cases that printed differently once: five large
  // letters along an arc, lines of a drawing without a header.
  for (const auto& e : fs::directory_iterator(std::string(VT_TESTDATA) + "/print"))
    if (e.path().extension() == ".dxf") {
      const std::string copy = tmp.file(e.path().filename().string());
      fs::copy_file(e.path(), copy);
      files.push_back(copy);
    }
  // The drawing of images finds its pictures beside it, under the names it
  // gives them (its fourth picture is missing on purpose).
  for (const char* picture : {"image1.jpg", "image2.png", "image3.jpg"})
    fs::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__image_" + picture, tmp.file(picture));
  ASSERT_GT(files.size(), 42u);
  // A drawing that cannot be read whole still prints what could be read;
  // the exit codes are judged by the command-line tests.
  run_all(env, tmp.path(), {"/h", "/ne", "/pdf", QString::fromStdString("/out=" + tmp.file("pdf"))}, files);
  run_all(env, tmp.path(), {"/h", "/ne", "/s=png", "/sz=1000x700", QString::fromStdString("/out=" + tmp.file("png"))},
          files);
  int compared = 0, photographs = 0;
  for (const std::string& file : files) {
    const std::string title = fs::path(file).stem().string();
    const std::string pdf = tmp.file("pdf/" + title + ".pdf"), png = tmp.file("png/" + title + ".png");
    const bool has_pdf = fs::exists(pdf), has_png = fs::exists(png);
    EXPECT_EQ(has_pdf, has_png) << title << ": a PDF without a picture or a picture without a PDF";
    if (!has_pdf || !has_png) continue;
    const QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull()) << title;
    ++compared;
    // A raster document (a JPEG or PNG opened as it is) is a photograph or
    // a picture of its own colours, not lines on a background: its colours
    // are compared, pixel by pixel. What it leaves transparent shows the
    // paper's white in both (the screen lays it over the view's background).
    const std::string kind = fs::path(file).extension().string();
    if (kind == ".jpg" || kind == ".png") {
      ++photographs;
      const ColourAgreement c = compare_page_colours_with_picture(pdf, 0, picture);
      EXPECT_EQ(c.trouble, "") << title;
      EXPECT_GE(c.agreeing, 0.97) << title << " (mean difference " << c.mean_difference << ")";
      continue;
    }
    const InkAgreement a = compare_page_with_picture(pdf, 0, picture);
    EXPECT_EQ(a.trouble, "") << title;
    EXPECT_GE(a.picture_in_page, 0.97) << title << " (ink " << a.picture_ink << " / " << a.page_ink << ")";
    EXPECT_GE(a.page_in_picture, 0.97) << title << " (ink " << a.picture_ink << " / " << a.page_ink << ")";
  }
  EXPECT_GE(compared, 51);
  EXPECT_GE(photographs, 3);
}

}  // namespace
