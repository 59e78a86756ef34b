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

// The empty, blank and random plot has nothing to draw, and says so; the cut
// plot is saved as far as it goes, names the byte where its last command
// began, and fails the run.
TEST_F(PlotCommandLine, AnEmptyPlotSaysSoAndACutPlotFailsNamingWhereItStopped) {
  std::string noise(3000, '\0');
  uint32_t state = 134;
  for (char& c : noise) c = char((state = state * 1664525u + 1013904223u) >> 24);
  const std::string stroke = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000;PU;";
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    std::string told;  // after the file's path
    bool picture;
  } cases[] = {
      {"empty", "", 1, "There is nothing to draw in ", false},
      {"blank", "  \r\n\r\n\t\n", 1, "There is nothing to draw in ", false},
      {"random bytes", noise, 1, "There is nothing to draw in ", false},
      {"a label without its end", stroke + "LBHello", 1, " ends in the middle of a command at byte 42;", true},
      {"half a pair", stroke + "PD100,100,200", 1, " ends in the middle of a command at byte 42;", true},
      {"a separator at the end", stroke + "PA100,", 1, " ends in the middle of a command at byte 42;", true},
      {"a cut mnemonic", stroke + "P", 1, " ends in the middle of a command at byte 42;", true},
      {"an encoded polyline cut in a number", stroke + "PE<=?@", 1, " ends in the middle of a command at byte 44;", true},
      {"whole, ending on a line break", stroke + "SP0;\n", 0, "", true},
      {"whole, ending without a terminator", stroke + "SP0", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plot = tmp_.write("cut.plt", c.bytes);
    const std::string png = tmp_.file("out/cut.png");
    std::filesystem::remove(png);
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(QString::fromStdString(tmp_.path()));
    p.start(VT_PROGRAM, {"/h", "/s=png", "/sz=400x300", QString::fromStdString("/out=" + png),
                         QString::fromStdString(plot)});
    ASSERT_TRUE(p.waitForFinished(90000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), c.code) << err;
    EXPECT_EQ(std::filesystem::exists(png), c.picture) << err;
    if (c.told.empty()) {
      EXPECT_EQ(err.find("vistrane: "), std::string::npos) << err;
      continue;
    }
    const std::string line = c.told.rfind("There", 0) == 0 ? c.told + plot + "." : plot + c.told;
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find("Could not open file"), std::string::npos) << err;
  }
}

}  // namespace
