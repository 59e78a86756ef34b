// Plot files saved as pictures from the command line, run as the program
// itself without a window: every plot of the corpus and of the plot fixtures
// ends with success and a PNG that shows a drawing; a file the plot reader
// cannot read ends with a failure and writes nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

#include "app/testing/program_process.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

class PlotCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
    std::filesystem::create_directories(tmp_.file("out"));
  }
  // Saves the plot as an 800 x 600 PNG: the program's exit code, -1 when it
  // did not end in time.
  int save_png(const std::string& plot, const std::string& png) {
    return run_program_to_end(env_, tmp_.path(),
                              {"/h", "/ne", "/s=png", "/sz=800x600", QString::fromStdString("/out=" + png),
                               QString::fromStdString(plot)});
  }
  // The share of pixels that differ from the background (the corner's colour).
  static double drawn_share(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    int64_t drawn = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background) ++drawn;
    return double(drawn) / double(int64_t(image.width()) * image.height());
  }
  TempDir tmp_;
  QProcessEnvironment env_;
};

TEST_F(PlotCommandLine, EveryCorpusPlotAndFixtureIsSavedAsAPictureOfItsDrawing) {
  std::vector<std::filesystem::path> plots;
  for (const char* folder : {"/corpus/hpgl", "/plot"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + folder))
      plots.push_back(entry.path());
  ASSERT_GE(plots.size(), 9u);
  for (const auto& plot : plots) {
    SCOPED_TRACE(plot.filename().string());
    const std::string png = tmp_.file("out/" + plot.stem().string() + ".png");
    ASSERT_EQ(save_png(plot.string(), png), 0);
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 800);
    EXPECT_EQ(image.height(), 600);
    const double share = drawn_share(image);
    EXPECT_GE(share, 0.01);
    EXPECT_LT(share, 1.0);
  }
}

TEST_F(PlotCommandLine, APlotThatCannotBeReadEndsWithAFailureAndNoPicture) {
  const std::string esc = "\x1b";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"PostScript", "%!PS-Adobe-3.0\n%%Pages: 1\nnewpath 0 0 moveto 100 100 lineto stroke showpage\n"},
      {"NUL bytes", std::string(4096, '\0')},
      {"a PJL job that never leaves PCL",
       esc + "%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = PCL\r\n" + esc + "E" + esc + "*r1A" + esc + "*b4Wabcd" +
           esc + "*rC" + esc + "E" + esc + "%-12345X@PJL EOJ\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plot = tmp_.write("unreadable.plt", c.bytes);
    const std::string png = tmp_.file("out/unreadable.png");
    const int code = save_png(plot, png);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "the run ends";
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

}  // namespace
