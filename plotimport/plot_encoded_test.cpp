// Polyline-encoded data (PE) draws as the plain pen commands it packs, in
// both number bases, with fraction bits, pen-up and absolute flags and pen
// selection; edge rectangles (EA, ER) and ticks (XT, YT, TL), with the pen
// down or up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "documents/upcalls.h"
#include "import/testing/curve_records.h"
#include "import/testing/staged_planes.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/ini_write.h"
#include "runtime/trace.h"

namespace {

// One number of the encoded format: the magnitude doubled with the sign in
// the lowest bit, written least significant digit first; non-final digits
// from 63, the final one from 191 (base 64) or 95 (base 32).
std::string enc(long value, int base = 64) {
  // Doubling makes room for the sign bit. For 400 the value is 800: 800 % 64 = 32 is written as
  // byte 95, then 800 / 64 = 12 as the final byte 203. pe_read_number adds 32 + 12 * 64 = 800 and
  // halves it back to 400. For -3 the value is 7, one final byte 198, and its odd lowest digit
  // gives the minus sign.
  unsigned long s = 2ul * unsigned(std::labs(value)) + (value < 0 ? 1 : 0);
  std::string out;
  while (s >= unsigned(base)) {
    out += char(63 + s % unsigned(base));
    s /= unsigned(base);
  }
  // The loop leaves s below the base, so the final digit stays inside its own byte range. Zero
  // skips the loop and still writes this one digit, since a number without a final digit would run
  // on into the next one.
  out += char((base == 64 ? 191 : 95) + s);
  return out;
}

// No separator is needed between x and y, because the range of the final digit ends each number.
std::string pair(long x, long y, int base = 64) { return enc(x, base) + enc(y, base); }

// Every line and polyline of the drawing as its list of points.
std::vector<std::vector<double>> entities() {
  // Lines come first and polylines after them, whatever the order of drawing. Expected lists must
  // follow this: a polyline drawn between two lines is listed behind both.
  std::vector<std::vector<double>> all;
  for (int32_t n = 1; n <= XJCONT.count[1]; ++n) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GETLN0(n, x1, y1, x2, y2);
    all.push_back({x1, y1, x2, y2});
  }
  for (int32_t n = 1; n <= XJCONT.count[2]; ++n) {
    // Points are flattened to x, y, x, y, so a polyline entry has the same form as a line entry,
    // and z is left out.
    std::vector<double> points;
    for (int32_t p : vertices_of(n)) {
      const std::vector<double> xyz = xyz_of(p);
      points.push_back(xyz[0]);
      points.push_back(xyz[1]);
    }
    all.push_back(points);
  }
  return all;
}

class PlotEncodedTest : public PlotReadTest {
 protected:
  // plot_settings is global. It is reset before and after each test, so that the Parser echo
  // turned on by one test does not reach the next.
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
  }
  void TearDown() override {
    plot_settings = PlotSettings{};
    PlotReadTest::TearDown();
  }
  // The entities a plot builds.
  std::vector<std::vector<double>> built(const std::string& bytes) {
    // A failed open is reported with the bytes of the plot but does not stop the test, as a
    // function that returns a value cannot use ASSERT.
    EXPECT_EQ(open("encoded.plt", bytes), 0) << bytes;
    return entities();
  }
};

TEST_F(PlotEncodedTest, EncodedDataDrawsAsThePlainCommands) {
  // Each case pairs a PE plot with plain commands that must build the same entities. In the
  // fraction case enc(1) sets the divisor to 2, so 800 is read as 400. The following enc(4) is
  // itself halved to 2 bits, which makes the divisor 4 and turns 1600 into 400. In the cut-off
  // case the last pair has an x but no y, so it is dropped and the stroke ends at 400,0.
  struct Case {
    const char* what;
    std::string encoded, plain;
  } cases[] = {
      {"relative pen-down pairs, a pen-up move and an absolute pair",
       "PU0,0;PE" + pair(400, 0) + pair(0, 400) + "<" + pair(100, 100) + pair(-200, 0) + "=" + pair(800, 800) +
           ";PU;",
       "PU0,0;PR;PD400,0,0,400;PU100,100;PD-200,0;PA;PD800,800;PU;"},
      {"negative and large numbers", "PU0,0;PE" + pair(-4000, 123456) + pair(77, -5) + ";PU;",
       "PU0,0;PR;PD-4000,123456,77,-5;PU;"},
      {"7: the rest in base 32, the next PE in base 64 again",
       "PU0,0;PE7" + pair(400, 0, 32) + pair(0, 4000, 32) + ";PE" + pair(-40, 0) + ";PU;",
       "PU0,0;PR;PD400,0,0,4000;PD-40,0;PU;"},
      {"> divides by 2 to the power given, itself decoded with the divisor in force",
       "PU0,0;PE>" + enc(1) + pair(800, 0) + ">" + enc(4) + pair(0, 1600) + ";PU;",
       "PU0,0;PR;PD400,0,0,400;PU;"},
      {"< = and a pair: an absolute pen-up move", "PU40,40;PE<=" + pair(400, 400) + pair(400, 0) + ";PU;",
       "PA400,400;PR;PD400,0;PU;"},
      {"< and a pair: a relative pen-up move", "PU40,40;PE<" + pair(400, 400) + pair(400, 0) + ";PU;",
       "PA440,440;PR;PD400,0;PU;"},
      {"a byte that is no digit voids its pair", "PU0,0;PE" + pair(400, 0) + "!" + pair(0, 400) + ";PU;",
       "PU0,0;PR;PD400,0,0,400;PU;"},
      {"PE leaves absolute mode in force", "PA0,0;PE" + pair(400, 0) + ";PD40,0;PU;", "PU0,0;PD400,0,40,0;PU;"},
      {"PE leaves relative mode in force", "PR;PE" + pair(400, 0) + ";PD40,0;PU;", "PR;PD400,0,40,0;PU;"},
      {"a PE cut off by the end of the file", "PU0,0;PE" + pair(400, 0) + enc(0), "PU0,0;PD400,0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto want = built(c.plain);
    // Two empty drawings would compare equal, so the plain plot must have drawn something before
    // the comparison counts.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(built(c.encoded), want);
  }
}

TEST_F(PlotEncodedTest, TheRectangleFlagFillsAsRa) {
  // The "=" makes the first corner absolute, and the second pair is relative to it: 40 + 360 = 400
  // units, which at 0.025 mm per unit is 10. The corners are therefore 1 and 10, not 1 and 9.
  ASSERT_EQ(open("rect.plt", "PU0,0;PE9=" + pair(40, 40) + pair(360, 360) + ";PD80,40;PU;"), 0);
  ASSERT_EQ(XJCONT.count[5], 1);
  // A set makes the check independent of the corner at which the boundary starts, of its direction
  // and of a repeated closing point.
  std::set<std::pair<double, double>> corners;
  for (int32_t w : plane_words(1)) {
    // The words of a plane can carry a sign, and the magnitude is what names the point.
    const std::vector<double> xyz = xyz_of(std::abs(w));
    corners.insert({xyz[0], xyz[1]});
  }
  EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{1, 1}, {1, 10}, {10, 10}, {10, 1}}));
  // The pen stays at the first corner, without an outline.
  EXPECT_EQ(entities(), (std::vector<std::vector<double>>{{1, 1, 2, 1}}));
}

TEST_F(PlotEncodedTest, TheFirstRectangleFlagInPolygonModeStartsThePolygonsAnew) {
  // The square drawn in polygon mode before the PE is given up: EP after PM2
  // outlines nothing and PM2 puts the pen back where the PE found it.
  const std::string square = "PU0,0;PM0;PD400,0,400,400,0,400;";
  // The rectangle starts at 800,0 and is 400 units wide and high, so it covers 20 to 30 by 0 to 10
  // in the drawing. The square would give corners at 0 and 10 if it were still part of the
  // polygons.
  ASSERT_EQ(open("restart.plt", square + "PE9=" + pair(800, 0) + pair(400, 400) + ";PM2;EP;PD40,40;PU;"), 0);
  ASSERT_EQ(XJCONT.count[5], 1);
  std::set<std::pair<double, double>> corners;
  for (int32_t w : plane_words(1)) {
    const std::vector<double> xyz = xyz_of(std::abs(w));
    corners.insert({xyz[0], xyz[1]});
  }
  EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{20, 0}, {20, 10}, {30, 10}, {30, 0}}));
  // The pen stood at 0,400 when the PE began, so the stroke after PM2 runs from 0,10 to 1,1 and
  // not from the rectangle's corner at 20,0.
  EXPECT_EQ(entities(), (std::vector<std::vector<double>>{{0, 10, 1, 1}}));
}

TEST_F(PlotEncodedTest, APenFlagSelectsThePen) {
  // The pen number after ":" is encoded like a coordinate but stands alone, so the pair behind it
  // is still read as x and y.
  ASSERT_EQ(open("pens.plt", "PU0,0;PE:" + enc(3) + pair(400, 0) + ";PU;"), 0);
  ASSERT_EQ(lines(), 1);
  int32_t first = 1;
  NSTLIN(first);
  int32_t word = XJLLAY.layer_word;
  FixedText<56> name("LAY003");
  EXPECT_EQ(IGETLAY(word), IDX_LAYER(name));
  // Equality alone would also hold with 0 on both sides, so the layer must have a real index too.
  EXPECT_GT(IDX_LAYER(name), 0);
}

TEST_F(PlotEncodedTest, ParserEchoesWhatWasDecoded) {
  // The setting goes into the ini file before the plot is opened, because the fixture has just put
  // plot_settings back to its defaults.
  write_ini(tmp_.file("work/hpgl.ini"), "Settings", "Parser", "1");
  ctrace_capture_begin();
  ASSERT_EQ(open("echo.plt", "PU0,0;PE:" + enc(2) + pair(400, 0) + "<=" + pair(800, 400) + ">" + enc(1) +
                                 pair(25, -3) + ";PU;"),
            0);
  const std::string trace = ctrace_capture_take();
  ctrace_capture_end();
  // PD is echoed at the start and again only after the pen-up move, so 400,0 follows SP2 directly.
  // "<" writes PU, and the "=" behind it writes PA without PD because the pen-up flag is still
  // pending. With one fraction bit 25 and -3 become 12.5 and -1.5, written without trailing zeros.
  EXPECT_NE(trace.find("-START\nPD\nSP2\n400,0\nPU\nPA\n800,400\nFB1\nPD\n12.5,-1.5;\n"), std::string::npos)
      << trace;
}

TEST_F(PlotEncodedTest, EdgeRectanglesDrawTheirSidesFromThePen) {
  // Coordinates are in drawing units, 40 plotter units to 1. The tick length is already in drawing
  // units and is not scaled: TL2,1 gives 2 + 1 = 3, so a YT at x = 1 runs from -2 to 4 and returns
  // to 1. With the pen down the tick's points join the stroke; with the pen up the tick is a line
  // of its own.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::vector<double>> entities;
  } cases[] = {
      {"EA with the pen down ends the stroke and goes on from the pen", "PU0,0;PD400,0;EA800,400;PD800,0;PU;",
       {{0, 0, 10, 0}, {10, 0, 20, 0}, {10, 0, 20, 0, 20, 10, 10, 10, 10, 0}}},
      {"ER leaves relative mode", "PU400,400;ER400,400;PD40,0;PU;",
       {{10, 10, 11, 10}, {10, 10, 20, 10, 20, 20, 10, 20, 10, 10}}},
      {"EA leaves absolute mode", "PU400,400;PR;EA800,800;PD40,0;PU;",
       {{10, 10, 1, 0}, {10, 10, 20, 10, 20, 20, 10, 20, 10, 10}}},
      {"XT adds its tick to the stroke", "PU40,40;PD;XT;PD80,40;PU;", {{1, 1, 1, 0.5, 1, 1.5, 1, 1, 2, 1}}},
      {"XT with the pen up draws its tick alone", "PU40,40;XT;PD80,40;PU;", {{1, 0.5, 1, 1.5}, {1, 1, 2, 1}}},
      {"YT with the pen up too, the pen staying up", "PU40,40;YT;PU80,40;YT;PU;",
       {{0.5, 1, 1.5, 1}, {1.5, 1, 2.5, 1}}},
      {"YT with TL's two numbers summed", "TL2,1;PU40,40;PD;YT;PU;", {{1, 1, -2, 1, 4, 1, 1, 1}}},
      {"TL with one number keeps the length", "TL2,1;TL7;PU40,40;PD;YT;PU;", {{1, 1, -2, 1, 4, 1, 1, 1}}},
      {"TL without numbers: 0.5", "TL2,1;TL;PU40,40;PD;YT;PU;", {{1, 1, 0.5, 1, 1.5, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters here: in the first EA case the stroke drawn after the rectangle is listed
    // before it, as it is a line and the rectangle a polyline.
    EXPECT_EQ(built(c.bytes), c.entities);
  }
}

TEST_F(PlotEncodedTest, EveryCorpusPlotDrawsItsStrokes) {
  for (const char* name : {"ezdxf__BF_ISO.plt", "ezdxf__GB01_Stahlbau.plt", "ezdxf__HSG_ISO.plt",
                           "ezdxf__PLOTFILE.plt"}) {
    SCOPED_TRACE(name);
    // Sessions and recorded messages are cleared for each file, so a message found below belongs
    // to the plot just opened.
    session_list = SessionList{};
    reset_fake_dialogs();
    ASSERT_EQ(open_document_file(corpus_file(std::string("hpgl/") + name)), 0);
    EXPECT_TRUE(message_window_texts().empty());
    // A loose lower bound: it notices a plot whose decoding stops early without tying the test to
    // exact counts.
    EXPECT_GT(lines() + curves(), 100);
  }
}

}  // namespace
