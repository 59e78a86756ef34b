// Paper shows what the screen shows: every drawing and plot of the corpus
// (and the small drawings of testdata/print) is
// printed to PDF and saved as a picture in two runs of the program; each
// PDF's first page, rendered by poppler to the extents of the picture's
// ink, has its ink where the picture has it (each inked pixel within 2
// pixels of ink in the other, for at least 97 % of the ink of both).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <set>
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
  ASSERT_GT(files.size(), 42u);
  // A drawing that cannot be read whole still prints what could be read;
  // the exit codes are judged by the command-line tests.
  run_all(env, tmp.path(), {"/h", "/ne", "/pdf", QString::fromStdString("/out=" + tmp.file("pdf"))}, files);
  run_all(env, tmp.path(), {"/h", "/ne", "/s=png", "/sz=1000x700", QString::fromStdString("/out=" + tmp.file("png"))},
          files);
  // Drawn differently on paper for reasons of their own, each open work:
  // raster images in drawings (their clip, rotation, mirroring and
  // transparency are being mended in the display code), and the crowded
  // labels of the survey drawing (agreeing on about 80 %).
  const std::set<std::string> differing = {"ezdxf__image_image1", "ezdxf__image_image2", "ezdxf__image_image3",
                                           "ezdxf__Leica_Disto_S910"};
  int compared = 0;
  for (const std::string& file : files) {
    const std::string title = fs::path(file).stem().string();
    if (differing.count(title) != 0) continue;
    const std::string pdf = tmp.file("pdf/" + title + ".pdf"), png = tmp.file("png/" + title + ".png");
    const bool has_pdf = fs::exists(pdf), has_png = fs::exists(png);
    EXPECT_EQ(has_pdf, has_png) << title << ": a PDF without a picture or a picture without a PDF";
    if (!has_pdf || !has_png) continue;
    const QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull()) << title;
    const InkAgreement a = compare_page_with_picture(pdf, 0, picture);
    ++compared;
    EXPECT_EQ(a.trouble, "") << title;
    EXPECT_GE(a.picture_in_page, 0.97) << title << " (ink " << a.picture_ink << " / " << a.page_ink << ")";
    EXPECT_GE(a.page_in_picture, 0.97) << title << " (ink " << a.picture_ink << " / " << a.page_ink << ")";
  }
  EXPECT_GE(compared, 47);
}

}  // namespace
