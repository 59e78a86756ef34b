// Plot coordinates placed where the plotter would put them: scaling points
// (IP, IR), user units (SC), rotation (RO), page size (PS) and frame advance
// (FR); strokes cut at the input window (IW) and the segment meeting test
// behind the cut; the settings that change both, and the echo of the input
// to the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "documents/upcalls.h"
#include "dwgread/reader_settings.h"
#include "import/testing/curve_records.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/ini_write.h"
#include "runtime/trace.h"

// Qt last: its keyword macros would clash with the engine headers.
#include <QProcess>
#include <QStringList>

namespace {

// End points in drawing units, which are millimetres with the default settings. Which end comes
// first carries no meaning, because same_line accepts either order.
struct ScaledLine {
  double x1, y1, x2, y2;
};

// Used in failure messages only. std::to_string prints six decimals, so two lines can look alike
// here and still differ for same_line.
std::string describe(const ScaledLine& l) {
  return "(" + std::to_string(l.x1) + ", " + std::to_string(l.y1) + ") - (" + std::to_string(l.x2) + ", " +
         std::to_string(l.y2) + ")";
}

// The drawing's lines, each as built.
std::vector<ScaledLine> scaled_lines() {
  // Walks the line records by number from 1 up to count[1], so the result follows the record
  // order. Polylines, circles and planes have counters of their own and do not show up here.
  std::vector<ScaledLine> lines;
  for (int32_t n = 1; n <= XJCONT.count[1]; ++n) {
    ScaledLine l{};
    GETLN0(n, l.x1, l.y1, l.x2, l.y2);
    lines.push_back(l);
  }
  return lines;
}

// The tolerance is 1e-9 absolute for wanted values up to 1 in magnitude and relative above that,
// so 785 may be off by about 8e-7. The second half of the test compares the ends swapped, since
// cutting or rotating a stroke says nothing about which end is stored first.
bool same_line(const ScaledLine& a, const ScaledLine& b) {
  const double e = 1e-9;
  auto near = [e](double u, double v) { return std::fabs(u - v) <= e * std::max(1.0, std::fabs(v)); };
  return (near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2)) ||
         (near(a.x1, b.x2) && near(a.y1, b.y2) && near(a.x2, b.x1) && near(a.y2, b.y1));
}

// The drawing holds exactly these lines (in any order, either direction).
void expect_lines(const std::vector<ScaledLine>& want, const std::string& what) {
  const std::vector<ScaledLine> got = scaled_lines();
  std::string listed;
  for (const ScaledLine& l : got) listed += " " + describe(l);
  // The count is checked first so that extra lines fail as well as missing ones. ASSERT returns
  // from this helper only, so the calling test still goes on with its next case.
  ASSERT_EQ(got.size(), want.size()) << what << ":" << listed;
  for (const ScaledLine& w : want) {
    bool found = false;
    for (const ScaledLine& g : got) found = found || same_line(g, w);
    EXPECT_TRUE(found) << what << ": no line " << describe(w) << " among" << listed;
  }
}

// The plot settings are globals that outlive a test. They go back to their defaults both before
// and after each one, so neither an earlier suite nor a later one sees the values tried here.
class PlotScalingTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    ini_ = tmp_.file("work/hpgl.ini");
  }
  void TearDown() override {
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    // thick_polys belongs to another reader's settings and is changed by one test below. Only this
    // member is put back, with the value a fresh DxfInSettings has.
    dxfin_settings.thick_polys = DxfInSettings{}.thick_polys;
    PlotReadTest::TearDown();
  }
  // The value takes effect at the next open. Once read it also stays in the global settings, so
  // removing the file does not undo it.
  void set(const char* key, const char* value) { write_ini(ini_, "Settings", key, value); }
  std::string ini_;
};

// With the default 0.025 mm plotter unit, 40 units make 1 mm. For SC0,100 over IP0,0,10000,10000
// one user unit is 100 plotter units, so x = 50 is 5000 units or 125 mm. SC-1,1 over 400 units
// gives a factor of 200, and user 0 lies (0 + 1) * 200 = 200 units from P1, which is 5 mm. A
// relative move of 1 adds just those 200 units, without the offset.
TEST_F(PlotScalingTest, ScalingPointsUserUnitsRotationAndPageSizePlaceThePlot) {
  // Drawing units are millimetres: 40 plotter units each.
  struct Case {
    const char* what;
    std::string bytes;
    // The expected line also shows the page in force. The default one is 785 by 561.25 mm, or
    // 31400 by 22450 units, so IR10,20 puts P1 at 3140, 4490, which is 78.5, 112.25 mm. After RO90
    // the first IP swaps the sides, so user (1, 1) is (561.25, 785) before the turn and (-785,
    // 561.25) after it. A second IP leaves them unswapped. PS10000 gives a width of 6666 whole
    // units, 166.65 mm.
    ScaledLine line;
  } cases[] = {
      {"no scaling", "PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"RO 90 turns (x, y) to (-y, x)", "RO90;PA100,100;PD200,100;PU;", {-2.5, 2.5, -2.5, 5}},
      {"RO 180", "RO180;PU40,40;PD80,40;PU;", {-1, -1, -2, -1}},
      {"RO 270", "RO270;PU40,40;PD80,40;PU;", {1, -1, 1, -2}},
      {"RO 45 becomes 0", "RO45;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"IN turns the rotation off", "RO90;IN;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"SC maps user units onto P1-P2", "IP0,0,10000,10000;SC0,100,0,100;PU50,50;PD60,50;PU;", {125, 125, 150, 125}},
      {"IP with one pair keeps the P1-P2 size", "IP0,0,10000,10000;SC0,100,0,100;IP1000,1000;PU0,0;PD100,0;PU;",
       {25, 25, 275, 25}},
      {"IP with one number: y is 0", "IP0,0,400,400;SC0,1,0,1;IP400;PU0,0;PD1,1;PU;", {10, 0, 20, 10}},
      {"IN keeps the scaling", "IP0,0,400,400;SC0,1,0,1;IN;PU0,0;PD1,1;PU;", {0, 0, 10, 10}},
      {"IR puts P1 at percentages of the page", "IR10,20;SC0,100,0,100;PU0,0;PD100,100;PU;",
       {78.5, 112.25, 863.5, 673.5}},
      {"IR with four numbers sets both points", "IR0,0,50,50;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 392.5, 280.625}},
      {"IR without numbers: the page", "IP0,0,400,400;IR;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 785, 561.25}},
      {"SC with xmin = xmax: factor 1, no offset", "SC5,5.0005,0,100;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"anisotropic SC", "IP0,0,400,400;SC0,1,0,2;PU0,0;PD1,1;PU;", {0, 0, 10, 5}},
      {"isotropic SC uses the x factor for y", "IP0,0,400,400;SC0,1,0,2,1;PU0,0;PD1,1;PU;", {0, 0, 10, 10}},
      {"isotropic SC with an empty y range", "IP0,0,400,800;SC0,1,0,0,1;PU0,0;PD1,1;PU;", {0, 0, 10, 10}},
      {"SC offsets from the user minimum", "IP0,0,400,400;SC-1,1,-1,1;PU0,0;PD1,1;PU;", {5, 5, 10, 10}},
      {"SC type 2: origin and factors", "IP40,0;SC0,40,0,80,2;PU0,0;PD1,1;PU;", {1, 0, 2, 2}},
      {"SC without numbers ends scaling", "IP0,0,400,400;SC0,1,0,1;SC;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"SC type 0 with a zero factor ends up unscaled", "IP0,0,0,400;SC0,1,0,1;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"relative moves get the factors only", "IP0,0,400,400;SC-1,1,-1,1;PU0,0;PR;PD1,0;PU;", {5, 5, 10, 5}},
      {"RO 90 then IP exchanges P2", "RO90;IP;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, -785, 561.25}},
      {"only the first IP exchanges P2", "RO90;IP;IP;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, -561.25, 785}},
      {"PS with one number: width = length / 1.5", "PS10000;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 250, 166.65}},
      {"PS with the width longer: the sides exchanged", "PS4000,8000;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 200, 100}},
      {"FR without a number: the smaller page side", "FR;PU0,22450;PD400,22450;PU;", {0, 0, 10, 0}},
      {"FR after PS", "PS10000;FR;PU0,6666;PD400,6666;PU;", {0, 0, 10, 0}},
      {"FR with a number", "FR400;FR400;PU0,800;PD400,800;PU;", {0, 0, 10, 0}},
  };
  // No scaling, rotation or frame advance may survive from one plot to the next: the first case
  // expects unscaled output, and so do later ones that come after scaled plots. FR adds up within
  // a plot, so two FR400 bring y = 800 back to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("scaled.plt", c.bytes), 0);
    expect_lines({c.line}, c.what);
  }
}

// Each case sets a single key and shows its effect in one line. UseP2 puts P2 at 205.7, 256.5 mm,
// which is 8228, 10260 units: 8128 and 10160 beyond P1 instead of a page size beyond it.
// ScaleFactor 2 divides, so 400 units give 400 * 0.025 / 2 = 5 mm. HPGLPrinter keeps the PS sides
// as given, 100 by 200 mm.
TEST_F(PlotScalingTest, SettingsChangeScalingRotationAndPageSides) {
  struct Case {
    const char* key;
    const char* value;
    std::string bytes;
    ScaledLine line;
  } cases[] = {
      {"IgnoreRotate", "1", "RO90;PU40,40;PD80,40;PU;", {1, 1, 2, 1}},
      {"UseP2", "1", "IP100,100;SC0,1,0,1;PU0,0;PD1,1;PU;", {2.5, 2.5, 205.7, 256.5}},
      {"DefaultSCType", "1", "IP0,0,400,400;SC0,1,0,2;PU0,0;PD1,1;PU;", {0, 0, 10, 10}},
      {"HPGLPrinter", "1", "PS4000,8000;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 100, 200}},
      {"ScaleFactor", "2", "IP0,0,400,400;SC0,1,0,1;PU0,0;PD1,1;PU;", {0, 0, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting without the file leaves the key of this case as the only one in it.
    std::remove(ini_.c_str());
    set(c.key, c.value);
    ASSERT_EQ(open("settings.plt", c.bytes), 0);
    expect_lines({c.line}, c.key);
    // The ini reader takes the current value as the default for a missing key. Without this reset
    // IgnoreRotate would stay on for the cases after it, even though the file is removed.
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
  }
}

// Cut points are the crossings with the window's edges. The stroke across a corner runs from (-5,
// 5) to (7, 13) with slope 2/3, so it enters at x = 0 with y = 5 + 10/3 = 25/3 and leaves at y =
// 10 with x = 2.5. Under SC the IW numbers are user units: 0.5 of 400 units is 200, a window edge
// at 5 mm.
TEST_F(PlotScalingTest, StrokesAreCutAtTheInputWindow) {
  // IW0,0,400,400: the window (0, 0) - (10, 10).
  struct Case {
    const char* what;
    std::string bytes;
    // One entry for each piece that stays inside. Where a stroke vanishes, a second stroke is
    // drawn and expected, which shows that the cut does not swallow what follows it.
    std::vector<ScaledLine> lines;
  } cases[] = {
      {"out, in, out, in and out: one line per inside piece",
       "IW0,0,400,400;PU-200,200;PD600,200,600,300,-200,300;PU;", {{0, 5, 10, 5}, {10, 7.5, 0, 7.5}}},
      {"from inside out", "IW0,0,400,400;PU200,200;PD600,200;PU;", {{5, 5, 10, 5}}},
      {"from outside in", "IW0,0,400,400;PU200,600;PD200,200;PU;", {{5, 10, 5, 5}}},
      {"through two corners", "IW0,0,400,400;PU-40,-40;PD440,440;PU;", {{0, 0, 10, 10}}},
      {"across a corner, out through the top", "IW0,0,400,400;PU-200,200;PD280,520;PU;", {{0, 25.0 / 3, 2.5, 10}}},
      {"through a corner and out at the bottom", "IW0,0,400,400;PU-40,600;PD120,-200;PU;", {{0, 10, 2, 0}}},
      {"touching a corner only: nothing; the next stroke is kept",
       "IW0,0,400,400;PU-200,200;PD200,600;PU40,40;PD80,40;PU;", {{1, 1, 2, 1}}},
      {"wholly outside: nothing; the next stroke is kept", "IW0,0,400,400;PU600,600;PD800,600;PU40,40;PD80,40;PU;",
       {{1, 1, 2, 1}}},
      {"along the top edge: that edge", "IW0,0,400,400;PU-200,400;PD600,400;PU;", {{0, 10, 10, 10}}},
      {"the window's corners ordered", "IW400,400,0,0;PU-200,200;PD600,200;PU;", {{0, 5, 10, 5}}},
      {"IW without numbers: no window", "IW0,0,400,400;IW;PU-200,200;PD600,200;PU;", {{-5, 5, 15, 5}}},
      {"IW with three numbers: no window", "IW0,0,400,400;IW0,0,400;PU-200,200;PD600,200;PU;", {{-5, 5, 15, 5}}},
      {"the window in user units under SC", "IP0,0,400,400;SC0,1,0,1;IW0,0,0.5,0.5;PU0,0.25;PD1,0.25;PU;",
       {{0, 2.5, 5, 2.5}}},
      {"the window turned with the plot", "RO180;IW0,0,400,400;PU-200,200;PD600,200;PU;", {{0, -5, -10, -5}}},
      {"IN takes the window away", "IW0,0,400,400;IN;PU-200,200;PD600,200;PU;", {{-5, 5, 15, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("window.plt", c.bytes), 0);
    expect_lines(c.lines, c.what);
    // A piece with just two points has to become a line. Counting polylines as well catches a
    // piece that would be stored as one and so escape expect_lines.
    EXPECT_EQ(curves(), 0);
  }
  // A stroke wholly inside stays one polyline, without the repeated point.
  ASSERT_EQ(open("inside.plt", "IW0,0,400,400;PU40,40;PD200,40,200,200,200,200,40,200;PU;"), 0);
  ASSERT_EQ(curves(), 1);
  std::vector<std::vector<double>> points;
  for (int32_t p : vertices_of(1)) points.push_back(xyz_of(p));
  EXPECT_EQ(points, (std::vector<std::vector<double>>{{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}}));
  // A stroke leaving and re-entering: two polylines of their inside points.
  ASSERT_EQ(open("twice.plt", "IW0,0,400,400;PU40,40;PD600,40,600,80,40,80,40,120;PU;"), 0);
  // The first piece, (1, 1) to (10, 1), has two points and is counted as a line. The second enters
  // at (10, 2) and turns at (1, 2), so its three points make a polyline.
  EXPECT_EQ(lines(), 1);
  ASSERT_EQ(curves(), 1);
  points.clear();
  for (int32_t p : vertices_of(1)) points.push_back(xyz_of(p));
  EXPECT_EQ(points, (std::vector<std::vector<double>>{{10, 2, 0}, {1, 2, 0}, {1, 3, 0}}));
}

// The stroke runs from -10 to 150 mm at y = 5, so an uncut result and one cut at the 100 mm page
// cannot be confused. IW without numbers falls back to the page if PS gave one, and otherwise to
// no window.
TEST_F(PlotScalingTest, ThePageBecomesTheWindowWithClipToPageSize) {
  set("ClipToPageSize", "1");
  // PS4000,4000: the page (0, 0) - (100, 100).
  ASSERT_EQ(open("page.plt", "PS4000,4000;PU-400,200;PD6000,200;PU;"), 0);
  expect_lines({{0, 5, 100, 5}}, "PS makes the page the window");
  ASSERT_EQ(open("page2.plt", "PS4000,4000;IW0,0,400,400;IW;PU-400,200;PD6000,200;PU;"), 0);
  expect_lines({{0, 5, 100, 5}}, "IW without numbers goes back to the page");
  ASSERT_EQ(open("nopage.plt", "IW0,0,400,400;IW;PU-400,200;PD6000,200;PU;"), 0);
  expect_lines({{-10, 5, 150, 5}}, "without PS, IW without numbers ends the window");
  // Both steps are needed to switch the setting off: the global keeps the value last read, and the
  // file would set it again at the next open.
  plot_settings = PlotSettings{};
  std::remove(ini_.c_str());
  ASSERT_EQ(open("off.plt", "PS4000,4000;PU-400,200;PD6000,200;PU;"), 0);
  expect_lines({{-10, 5, 150, 5}}, "without the setting PS does not clip");
}

// The pen width reaches the drawing only if DisplayMode is 1 and the stroke goes through the
// window cut. The third case has the mode on but no IW and still gives a thin line.
TEST_F(PlotScalingTest, DisplayModeGivesCutStrokesThePenWidth) {
  // Wide polylines are built as filled planes, narrow ones as lines.
  dxfin_settings.thick_polys = 1;
  struct Case {
    const char* display_mode;
    std::string bytes;
    int32_t lines, planes;
  } cases[] = {
      {"1", "IW0,0,400,400;PU-200,200;PD600,200;PU;", 0, 1},
      {"0", "IW0,0,400,400;PU-200,200;PD600,200;PU;", 1, 0},
      {"1", "PU-200,200;PD600,200;PU;", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("DisplayMode ") + c.display_mode + ": " + c.bytes);
    set("DisplayMode", c.display_mode);
    ASSERT_EQ(open("width.plt", c.bytes), 0);
    EXPECT_EQ(lines(), c.lines);
    // count[5] counts the planes. Checking it together with the lines shows that the stroke was
    // built one way and not both.
    EXPECT_EQ(XJCONT.count[5], c.planes);
    plot_settings = PlotSettings{};
  }
}

// A control byte is echoed as a space and two hex digits, and escape as ESC on a new line, while
// the closing CR LF passes through unchanged. In the input literals the hex escapes end before P
// and the full stop, since neither is a hex digit.
TEST_F(PlotScalingTest, ParserEchoesTheInputToTheTrace) {
  set("Parser", "1");
  ctrace_capture_begin();
  ASSERT_EQ(open("echo.plt", "IN;PU0,0;PD400,0;\x01PU;\x1b.(PU;\r\n"), 0);
  const std::string trace = ctrace_capture_take();
  ctrace_capture_end();
  // The echo is searched for as one run instead of compared whole, so other trace output around it
  // does not matter.
  EXPECT_NE(trace.find("IN;PU0,0;PD400,0; 01PU;\nESC.(PU;\r\n"), std::string::npos) << trace;
  // Without the setting nothing is echoed.
  plot_settings = PlotSettings{};
  std::remove(ini_.c_str());
  ctrace_capture_begin();
  ASSERT_EQ(open("quiet.plt", "IN;PU0,0;PD400,0;PU;"), 0);
  const std::string quiet = ctrace_capture_take();
  ctrace_capture_end();
  EXPECT_EQ(quiet.find("PD400"), std::string::npos) << quiet;
}

// A picture of black and white pixels, row 0 at the top.
struct Bitmap {
  int32_t width = 0, height = 0;
  // An empty set is also how hp2xx_picture reports failure, so a caller must check it before
  // comparing.
  std::set<std::pair<int32_t, int32_t>> ink;  // (x, y) of the black pixels
};

// hp2xx, an independent HP-GL reader, draws the plot in true size at the
// resolution given with 0.1 mm pens: its portable bitmap, empty when it did
// not run (with a time limit).
Bitmap hp2xx_picture(const std::string& plot, const std::string& picture, int32_t dpi) {
  Bitmap b;
  QProcess p;
  // Standard input is the null device, so the program reads end of file at once should it ask for
  // anything.
  p.setStandardInputFile(QProcess::nullDevice());
  p.start("hp2xx", QStringList{"-q", "-t", "-m", "pbm", "-p", "1", "-d", QString::number(dpi), "-f",
                               QString::fromStdString(picture), QString::fromStdString(plot)});
  // Fails when the program is not installed, and the picture is then returned empty.
  if (!p.waitForStarted(10000)) return b;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    return b;
  }
  // The same picture path is used for every comparison. The file is therefore read only after a
  // normal exit with code 0, or a picture left by an earlier run could be taken for this one.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return b;
  std::ifstream in(picture, std::ios::binary);
  std::string magic;
  in >> magic >> b.width >> b.height;
  // In a binary PBM exactly one whitespace byte stands between the height and the pixels. Skipping
  // whitespace in general could eat pixel bytes that happen to have such values.
  in.get();
  // The sizes may already be filled in at this point, so a fresh Bitmap is returned instead of b.
  if (magic != "P4" || b.width <= 0 || b.height <= 0) return Bitmap{};
  const std::string bits((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Rows are padded to whole bytes with the leftmost pixel in the highest bit. A width of 10 takes
  // 2 bytes, and pixel 10 of a wider row is in byte 1, shifted down by 7 - 2 = 5. A set bit is
  // black.
  const int32_t row = (b.width + 7) / 8;
  if (int32_t(bits.size()) < row * b.height) return Bitmap{};
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x)
      if ((static_cast<unsigned char>(bits[size_t(y * row + x / 8)]) >> (7 - x % 8)) & 1) b.ink.insert({x, y});
  return b;
}

// The segments of the drawing's lines and polylines, and its circles and
// arcs in pieces of at most a degree, in millimetres.
std::vector<ScaledLine> drawn_segments() {
  std::vector<ScaledLine> segments = scaled_lines();
  for (int32_t n = 1; n <= XJCONT.count[3]; ++n) {
    GSTCIR(n);
    // The record is copied out of the shared XJCIRC before its centre, start and end points are
    // looked up.
    const CircleRecord r = XJCIRC.rec;
    const std::vector<double> c = xyz_of(r.word(circle_word::kCentre)), s = xyz_of(r.word(circle_word::kStart));
    // An end word of 0 means a full circle. The start point then stands in for the end, and the
    // sweep is set to a whole turn below.
    const int32_t end = r.word(circle_word::kEnd);
    const std::vector<double> e = end != 0 ? xyz_of(end) : s;
    const double radius = std::hypot(s[0] - c[0], s[1] - c[1]);
    const double a = std::atan2(s[1] - c[1], s[0] - c[0]);
    double sweep = end != 0 ? std::atan2(e[1] - c[1], e[0] - c[0]) - a : 2 * M_PI;
    // Arcs run counter-clockwise from start to end, and atan2 jumps at 180 degrees. From 170 to
    // -170 degrees the difference is -340, and adding a turn gives the true 20. An arc whose ends
    // coincide becomes a whole turn.
    if (sweep <= 0) sweep += 2 * M_PI;
    // A sweep under one degree truncates to 0, so max keeps it as one piece.
    const int32_t pieces = std::max(1, int32_t(sweep * 180 / M_PI));
    for (int32_t i = 0; i < pieces; ++i) {
      const double t0 = a + sweep * i / pieces, t1 = a + sweep * (i + 1) / pieces;
      segments.push_back({c[0] + radius * std::cos(t0), c[1] + radius * std::sin(t0), c[0] + radius * std::cos(t1),
                          c[1] + radius * std::sin(t1)});
    }
  }
  for (int32_t n = 1; n <= XJCONT.count[2]; ++n) {
    const std::vector<int32_t> points = vertices_of(n);
    // Starting at 1 pairs each vertex with the one before it. A polyline with fewer than two
    // vertices adds nothing, and no closing segment is made up.
    for (size_t k = 1; k < points.size(); ++k) {
      const std::vector<double> a = xyz_of(points[k - 1]), b = xyz_of(points[k]);
      segments.push_back({a[0], a[1], b[0], b[1]});
    }
  }
  return segments;
}

// The pixels that the segments pass through at dpi, with the top left of
// their box at the top left of the ink of the other picture.
std::set<std::pair<int32_t, int32_t>> rasterise(const std::vector<ScaledLine>& segments, int32_t dpi, int32_t left,
                                                int32_t top) {
  // The start values lose against any real coordinate. With no segments they are never used, and
  // the result is an empty set.
  double xmin = 1e300, ymax = -1e300;
  for (const ScaledLine& l : segments) {
    xmin = std::min({xmin, l.x1, l.x2});
    ymax = std::max({ymax, l.y1, l.y2});
  }
  const double k = dpi / 25.4;
  std::set<std::pair<int32_t, int32_t>> pixels;
  for (const ScaledLine& l : segments) {
    const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    // Four samples to a pixel length keep a slanting stroke from skipping pixels. At 100 dpi k is
    // about 3.94 pixels per millimetre, so 10 mm takes 157 steps. A segment of no length still
    // gets one step, which marks its pixel.
    const int32_t steps = std::max(1, int32_t(length * k * 4));
    for (int32_t i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      const double x = l.x1 + t * (l.x2 - l.x1), y = l.y1 + t * (l.y2 - l.y1);
      // Drawing y grows upwards and picture rows count downwards, hence ymax - y. The leftmost and
      // topmost points land exactly on left and top.
      pixels.insert({left + int32_t(std::floor((x - xmin) * k)), top + int32_t(std::floor((ymax - y) * k))});
    }
  }
  return pixels;
}

// The pixels of a that lie farther than reach from every pixel of b.
int32_t pixels_apart(const std::set<std::pair<int32_t, int32_t>>& a, const std::set<std::pair<int32_t, int32_t>>& b,
                     int32_t reach) {
  int32_t apart = 0;
  for (const auto& [x, y] : a) {
    bool near = false;
    // The search covers a square, so reach 2 looks at up to 25 pixels, and it stops at the first
    // hit. An empty a gives 0 whatever b holds, so the count proves something only when it is
    // taken both ways.
    for (int32_t dy = -reach; dy <= reach && !near; ++dy)
      for (int32_t dx = -reach; dx <= reach && !near; ++dx) near = b.count({x + dx, y + dy}) != 0;
    if (!near) ++apart;
  }
  return apart;
}

TEST_F(PlotScalingTest, ScaledTurnedAndCutPlotsMatchAnIndependentReader) {
  // Shapes are compared by their pixels at 100 dpi (0.254 mm a pixel), the
  // pictures laid on each other at the top left of their ink: where a plot
  // lies on the page is not compared, its size, turn and cuts are.
  const int32_t dpi = 100;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"user units and a window in user units",
       "IN;SP1;IP0,0,4000,4000;SC0,100,0,100;PU10,10;PD90,10,90,50,10,90,10,10;PU;IW20,20,60,60;"
       "PU0,0;PD100,100;PU0,30;PD100,40;PU90,0;PD30,100;PU;IW;PU0,95;PD100,95;PU;"},
      {"a quarter turn", "IN;RO90;SP1;PU0,0;PD4000,0,4000,2000,0,0;PU;PU1000,1500;PD2000,1500;PU;"},
      {"a half turn on a page with a window",
       "IN;PS8000,4000;RO180;SP1;PU0,0;PD4000,0,4000,3000;PU;IW1000,1000,3000,3000;PU0,0;PD4000,2000;PU;"
       "PU2500,0;PD2500,4000;PU;"},
      {"user units mirrored in x",
       "IN;SP1;IP1000,500,5000,1500;SC10,0,0,10;PU0,0;PD10,0,10,10;PU;PU2,2;PD8,5;PU;"},
      {"circles and arcs both ways",
       "IN;SP1;PU2000,2000;CI800;PU3000,2000;PD;AA2000,2000,135;PU;PU0,0;PD;AA1000,0,-90;PU;"},
      {"a Bezier curve and an edge rectangle",
       "IN;SP1;PU0,0;PD;BZ0,4000,4000,4000,4000,0;PU;PU0,0;EA1000,1000;PU;"},
      {"circles and arcs under unequal user units: ellipses",
       "IN;SP1;IP0,0,6000,2000;SC0,100,0,100;PU50,50;CI40;PU90,50;PD;AA50,50,90;PD10,50;PU;"
       "PU50,20;PD;AR0,-10,-270;PD50,50;PU;"},
      {"an arc as an edge of a polygon", "IN;SP1;PU0,0;PM0;PD0,4000;AA0,2000,-180;PM2;EP;PU;"},
      {"a polygon's outline cut at the window",
       "IN;SP1;PU0,0;PD0,4000,4000,4000,4000,0,0,0;PU;IW1000,1000,3000,3000;PU2000,0;PM0;PD4000,4000,0,4000;PM2;"
       "EP;PU;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plot = tmp_.write("plots/compare.plt", c.bytes);
    // The other reader goes first because its ink decides where our pixels are placed. Its failure
    // ends the test, since every comparison below depends on it.
    const Bitmap theirs = hp2xx_picture(plot, tmp_.file("plots/compare.pbm"), dpi);
    ASSERT_FALSE(theirs.ink.empty()) << "hp2xx did not draw the plot";
    ASSERT_EQ(open_document_file(plot), 0);
    // The minima start at the picture's size and the maxima at 0, so any ink pixel moves them.
    int32_t left = theirs.width, top = theirs.height, right = 0, bottom = 0;
    for (const auto& [x, y] : theirs.ink) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const auto ours = rasterise(drawn_segments(), dpi, left, top);
    int32_t our_right = 0, our_bottom = 0;
    for (const auto& [x, y] : ours) our_right = std::max(our_right, x), our_bottom = std::max(our_bottom, y);
    // Left and top agree by construction, so the right and bottom edges are what compares the
    // size. A wrong scale would show here even before single pixels are looked at.
    EXPECT_NEAR(our_right, right, 2);
    EXPECT_NEAR(our_bottom, bottom, 2);
    // Two counts are needed: this one finds strokes drawn in excess, the next finds strokes left
    // out. A reach of 2 pixels, about half a millimetre, absorbs the other picture's pen width and
    // rounding.
    EXPECT_EQ(pixels_apart(ours, theirs.ink, 2), 0) << "our strokes where hp2xx drew nothing";
    EXPECT_EQ(pixels_apart(theirs.ink, ours, 2), 0) << "hp2xx's strokes that we did not draw";
  }
}

// Result 0 means no meeting, 1 a single point and 2 collinear segments that share at least a
// point. Ends that touch give 1 if the directions differ but 2 if both lie on one line. The steep
// case climbs 6 of its 8 units to reach y = 5, so x = 3 + 0.001 * 6/8 = 3.00075.
TEST(PlotSegments, SegmentsMeetCrossTouchOrOverlap) {
  struct Case {
    const char* what;
    double a[4], b[4];
    int32_t result;
    double x, y;
  } cases[] = {
      {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, 1, 1, 1},
      {"crossing, second reversed", {0, 0, 2, 2}, {2, 0, 0, 2}, 1, 1, 1},
      {"one end on the other segment", {0, 0, 2, 0}, {1, 0, 1, 5}, 1, 1, 0},
      {"ends touching", {0, 0, 1, 1}, {1, 1, 2, 0}, 1, 1, 1},
      {"lines meet beyond the first segment", {0, 0, 1, 1}, {0, 3, 3, 0}, 0, 0, 0},
      {"lines meet beyond the second segment", {0, 0, 4, 4}, {3, 0, 2.5, 0.5}, 0, 0, 0},
      {"boxes apart", {0, 0, 1, 0}, {5, 5, 6, 6}, 0, 0, 0},
      {"parallel", {0, 0, 2, 2}, {0, 1, 2, 3}, 0, 0, 0},
      {"parallel and vertical", {0, 0, 0, 2}, {1, 0, 1, 2}, 0, 0, 0},
      {"collinear and overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, 2, 0, 0},
      {"collinear, one inside the other", {0, 0, 4, 4}, {1, 1, 2, 2}, 2, 0, 0},
      {"collinear, ends touching", {0, 0, 1, 0}, {1, 0, 2, 0}, 2, 0, 0},
      {"collinear and apart", {0, 0, 1, 0}, {2, 0, 3, 0}, 0, 0, 0},
      {"a slant meeting a vertical edge lies on it", {0, 0.1, 3, 0.7}, {1, 0, 1, 1}, 1, 1, 0.3},
      {"a steep segment meeting a horizontal edge", {3, -1, 3.001, 7}, {0, 5, 10, 5}, 1, 3.00075, 5},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a result of 1 without a point written cannot pass by chance.
    double x = -99, y = -99;
    const int32_t r = seg_intersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], x, y);
    EXPECT_EQ(r, c.result) << c.what;
    // The point is compared only for a single meeting. The zeros in the other rows are fillers.
    if (r == 1 && c.result == 1) {
      EXPECT_NEAR(x, c.x, 1e-12) << c.what;
      EXPECT_NEAR(y, c.y, 1e-12) << c.what;
    }
  }
  // The meeting point with an axis-parallel second segment is exactly on it.
  double x = 0, y = 0;
  ASSERT_EQ(seg_intersect(0.1, 0.3, 7.7, 9.1, 3.3, -5, 3.3, 20, x, y), 1);
  // Compared without tolerance on purpose: a coordinate worked out by interpolation could miss 3.3
  // in its last digit, and a cut end would then lie just beside the window edge instead of on it.
  EXPECT_EQ(x, 3.3);
  ASSERT_EQ(seg_intersect(0.1, 0.3, 7.7, 9.1, -5, 2.9, 20, 2.9, x, y), 1);
  EXPECT_EQ(y, 2.9);
}

}  // namespace
