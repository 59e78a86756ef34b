// The plot reader's settings in hpgl.ini, pen widths and line weights, the
// pen layers with their names and colours, and the pen commands SP, PW, NP,
// PC and CR.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "documents/upcalls.h"
#include "import/line_weights.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/ini_write.h"

namespace {

// The plot settings are globals, so they go back to their defaults before and after each test; a
// value set in one test cannot reach the next.
class PlotPenTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    // The user's settings, in the work folder: read before the program
    // folder's, and where the dialog's settings are written back.
    ini_ = tmp_.file("work/hpgl.ini");
  }
  void TearDown() override {
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    PlotReadTest::TearDown();
  }
  // Writes one key to the file only. The settings in memory change when read_hpgl_ini or the next
  // open reads it.
  void set(const char* key, const char* value, const char* section = "Settings") {
    write_ini(ini_, section, key, value);
  }
  // The engine layer of that name, 0 when the drawing has none.
  static int32_t layer(const std::string& name) {
    FixedText<56> text(name);
    return IDX_LAYER(text);
  }
  // The layer of line n.
  static int32_t layer_of_line(int32_t n) {
    // NSTLIN has to run first, because it loads the line's layer word into XJLLAY, where the next
    // statement picks it up.
    NSTLIN(n);
    int32_t word = XJLLAY.layer_word;
    return IGETLAY(word);
  }
  std::string ini_;
};

TEST(PlotWidths, WidthsSnapToTheStandardLineWeights) {
  // The nearest weight is taken: 0.515 mm lies midway between 50 and 53 and goes up, while 2.05 mm
  // is below the midpoint 205.5 of 200 and 211 and goes down. Widths past either end stay at that
  // end, 0 or 211.
  struct Case {
    double mm;
    int32_t weight;
  } cases[] = {{0.52, 53}, {0.5, 50}, {2.5, 211}, {0, 0}, {0.515, 53}, {0.35, 35}, {2.05, 200}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(width_to_thickness_index(c.mm), c.weight) << c.mm;
  // snap_lineweight works differently: 32 goes up to 35 although 30 is nearer, and values outside
  // the range, 300 and -1, become 35 instead of the nearest end.
  struct Snap {
    int32_t w, weight;
  } snaps[] = {{30, 30}, {32, 35}, {300, 35}, {-1, 35}, {0, 0}, {211, 211}, {1, 5}};
  for (const Snap& s : snaps) EXPECT_EQ(snap_lineweight(s.w), s.weight) << s.w;
}

TEST_F(PlotPenTest, TheDefaultPenWidthIsSnapped) {
  // A width of 3 mm is beyond the largest weight, 211, so it falls back to 35 rather than to the
  // largest.
  struct Case {
    const char* width;
    int32_t weight;
  } cases[] = {{"0.3", 30}, {"0.32", 35}, {"3", 35}};
  for (const Case& c : cases) {
    set("defaultpenwidth", c.width);
    read_hpgl_ini();
    EXPECT_EQ(hpgl_state.cur_width_index, c.weight) << c.width;
    EXPECT_DOUBLE_EQ(plot_settings.default_pen_width, c.weight * 0.01) << c.width;
    // Pen 200 is far above the default count of 8, which shows that the default width reaches the
    // whole table and not just the pens in use.
    EXPECT_EQ(hpgl_state.pen_width_index[200], c.weight) << c.width;
  }
}

TEST_F(PlotPenTest, UnitsAndScaleFactorSetTheDrawingUnits) {
  // The expected scale is the unit divided by the scale factor, and by 25.4 more for inches: 0.025
  // / 2 = 0.0125. Zero, tiny, nan and infinite values fall back to a unit of 0.025 and a factor of
  // 1, and an unknown display unit counts as millimetres.
  struct Case {
    const char* unit;
    const char* scale;
    const char* display;
    double plu_scale;
  } cases[] = {
      {"0.025", "1", "", 0.025},       {"0", "0", "", 0.025},          {"1e-11", "-1e-12", "", 0.025},
      {"nan", "inf", "", 0.025},       {"0.025", "2", "", 0.0125},     {"0.025", "1", "INCH", 0.025 / 25.4},
      {"0.025", "1", "mm", 0.025},     {"0.05", "1", "bogus", 0.05},
  };
  for (const Case& c : cases) {
    set("PlotterUnit", c.unit);
    set("ScaleFactor", c.scale);
    set("DisplayUnit", c.display);
    // Both settings start afresh for each case, so a rejected value shows the true default and not
    // what the case before left behind.
    plot_import_settings() = PlotImportSettings{};
    plot_settings = PlotSettings{};
    read_hpgl_ini();
    EXPECT_DOUBLE_EQ(hpgl_state.plu_scale, c.plu_scale) << c.unit << " " << c.scale << " " << c.display;
  }
  // A scale factor of 2 halves every coordinate of the next file.
  set("PlotterUnit", "0.025");
  set("ScaleFactor", "2");
  set("DisplayUnit", "mm");
  ASSERT_EQ(open("half.plt", "PU0,0;PD400,0;PU;"), 0);
  int32_t n = 1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GETLN0(n, x1, y1, x2, y2);
  // 400 plotter units * 0.025 / 2 = 5 drawing units.
  EXPECT_DOUBLE_EQ(std::fabs(x2 - x1), 5.0);
}

TEST_F(PlotPenTest, EveryPenUsedBecomesALayerInItsColour) {
  // The pen stays down across SP3, so the second line runs from (400,0) to (0,400) on the layer of
  // pen 3.
  ASSERT_EQ(open("pens.plt", "SP1;PD400,0;SP3;PD0,400;"), 0);
  EXPECT_GT(layer("LAY001"), 0);
  EXPECT_GT(layer("LAY003"), 0);
  EXPECT_EQ(layer("LAY002"), 0) << "a pen never selected has no layer";
  EXPECT_EQ(layer("LAY000"), 0);
  ASSERT_EQ(lines(), 2);
  EXPECT_EQ(layer_of_line(1), layer("LAY001"));
  EXPECT_EQ(layer_of_line(2), layer("LAY003"));
  int32_t three = layer("LAY003"), one = layer("LAY001");
  EXPECT_EQ(IGET_LAYPEN(three), 3);
  EXPECT_EQ(IGET_LAYPEN(one), 7);
  // Each stroke carries its pen's width as its line thickness.
  ASSERT_EQ(open("widths.plt", "SP1;PD400,0;PU;SP2;PW1;PD0,400;"), 0);
  ASSERT_EQ(lines(), 2);
  std::vector<int32_t> thicks;
  for (int32_t line = 1; line <= 2; ++line) {
    // NSTLIN returns the packed word of the line, from which PENTH_UPK takes the pen and the
    // thickness.
    int32_t word = NSTLIN(line), pen = 0, thick = 0;
    PENTH_UPK(word, pen, thick);
    thicks.push_back(thick);
  }
  int32_t w35 = 35, w100 = 100;
  EXPECT_EQ(thicks, (std::vector<int32_t>{ISET_LINETH(w35), ISET_LINETH(w100)}));
  EXPECT_NE(thicks[0], thicks[1]);
}

TEST_F(PlotPenTest, LayerNamesAndColoursFollowTheSettings) {
  set("LayersLeading0", "0");
  read_hpgl_ini();
  EXPECT_EQ(pen_layer_name(1), "LAY1");
  set("LayerPrefix", "");
  read_hpgl_ini();
  // With neither prefix nor leading zeros, pen 0 is named "0_" and not a bare "0", while other
  // pens are just their number.
  EXPECT_EQ(pen_layer_name(0), "0_");
  EXPECT_EQ(pen_layer_name(12), "12");
  set("LayersLeading0", "1");
  read_hpgl_ini();
  EXPECT_EQ(pen_layer_name(7), "007");

  // Clears what the reads above left in memory, so that the next open starts from the defaults and
  // the file.
  plot_settings = PlotSettings{};
  set("LayerPrefix", "LAY");
  set("HPGLLayers", "1");
  set("2", "walls", "HPGLLayers");
  set("HPGLPens", "1");
  set("3", "10", "HPGLPens");
  set("4", "999", "HPGLPens");
  // Pen 3 is fixed at 10 by the settings, so the closing PC3 must have no effect. Pen 4 asks for
  // 999, which is no palette colour.
  ASSERT_EQ(open("named.plt", "SP2;PD400,0;SP3;PD0,0;SP4;PD0,400;PC3,0,0,255;"), 0);
  int32_t walls = layer("WALLS"), three = layer("LAY003"), four = layer("LAY004");
  EXPECT_GT(walls, 0) << "the name from section HPGLLayers";
  EXPECT_EQ(IGET_LAYPEN(three), 10);
  EXPECT_EQ(IGET_LAYPEN(four), 2) << "a colour outside the palette keeps the default";
  EXPECT_EQ(hpgl_state.pen_colour[3], 10) << "PC cannot change a colour fixed by the settings";

  set("mono", "1");
  ASSERT_EQ(open("mono.plt", "SP3;PD400,0;"), 0);
  three = layer("LAY003");
  // The settings still fix pen 3 at 10, but mono takes precedence and every new layer gets 7.
  EXPECT_EQ(IGET_LAYPEN(three), 7);
}

TEST_F(PlotPenTest, SpWrapsPenNumbersOverThePens) {
  // The wrap depends on the raster setting and on the pen count: SP8 ends at 1 either way, and
  // NP16 raises the count so that pen 12 is taken unwrapped.
  struct Case {
    const char* raster;
    const char* bytes;
    int32_t pen;
  } cases[] = {
      {"0", "SP8;", 1},  {"0", "SP9;", 1},  {"0", "SP10;", 2}, {"0", "SP-3;", 3}, {"0", "SP0;", 0},
      {"1", "SP8;", 1},  {"1", "SP14;", 7}, {"1", "SP;", 0},   {"0", "NP16;SP12;", 12},
  };
  for (const Case& c : cases) {
    set("RasterDevice", c.raster);
    open("select.plt", c.bytes);
    EXPECT_EQ(hpgl_state.cur_pen, c.pen) << c.raster << " " << c.bytes;
  }
}

TEST_F(PlotPenTest, NpSetsAPowerOfTwoPensAndNumPensIsKeptInRange) {
  struct Case {
    const char* bytes;
    int32_t pens;
  } cases[] = {{"NP5;", 8}, {"NP1;", 2}, {"NP1000;", 256}, {"NP3;", 4}, {"NP;", 8}};
  // NP without a number goes back to the default count of 8, and 1000 stops at 256.
  for (const Case& c : cases) {
    open("pens.plt", c.bytes);
    EXPECT_EQ(hpgl_state.num_pens, c.pens) << c.bytes;
  }
  // None of these counts is accepted from the settings, and the default of 8 stays.
  for (const char* pens : {"1", "0", "300", "-5"}) {
    set("NumPens", pens);
    read_hpgl_ini();
    EXPECT_EQ(plot_settings.default_num_pens, 8) << pens;
  }
}

TEST_F(PlotPenTest, PwSetsTheWidthsOfThePensInUse) {
  open("widths.plt", "PW0.5;");
  for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(hpgl_state.pen_width_index[p], 50) << p;
  EXPECT_EQ(hpgl_state.pen_width_index[8], 35) << "pens above the count keep their width";
  // Only the first command is valid. Pens 300 and -1 are outside the table, so the width of 1 in
  // those two commands must not show up anywhere.
  open("one.plt", "PW0.25,3;PW1,300;PW1,-1;");
  EXPECT_EQ(hpgl_state.pen_width_index[3], 25);
  EXPECT_EQ(hpgl_state.pen_width_index[2], 35);
  EXPECT_DOUBLE_EQ(hpgl_state.cur_pen_width, 0.25) << "a pen outside 0..256 changes nothing";
  set("HPGLPenWidths", "1");
  set("2", "1.0", "HPGLPenWidths");
  // The section is switched on by its HPGLPenWidths key and sets pen 2 to 1.0 mm, weight 100. Pen
  // 1 has no entry there and keeps the default of 35.
  open("fixed.plt", "PW0.5;");
  EXPECT_EQ(hpgl_state.pen_width_index[1], 35) << "PW does nothing";
  EXPECT_EQ(hpgl_state.pen_width_index[2], 100) << "the width of the settings";
}

TEST_F(PlotPenTest, ChangingThePenWhileItIsDownGoesOnFromThePen) {
  for (const char* change : {"SP2;", "PW0.5;", "PC1,255,0,0;"}) {
    SCOPED_TRACE(change);
    // The change comes between two PD moves without a PU. The first line must be finished before
    // it, and the second must start at (400,0), where the pen stands.
    ASSERT_EQ(open("change.plt", std::string("SP1;PU0,0;PD400,0;") + change + "PD400,400;PU;"), 0);
    EXPECT_EQ(lines(), 2) << "two strokes, none lost";
  }
}

TEST_F(PlotPenTest, PcMatchesColoursInTheColourRange) {
  // Red is expected as 1 both directly and through CR0,100, where 100 scales to 255. PC alone and
  // PC1 without components bring pen 1 back to its default, 7.
  struct Case {
    const char* hard_white;
    const char* hard_black;
    const char* bytes;
    int32_t colour;
  } cases[] = {
      {"1", "0", "PC1,255,255,255;", 255}, {"0", "0", "PC1,255,255,255;", 7},
      {"1", "0", "PC1,0,0,0;", 7},         {"1", "1", "PC1,0,0,0;", 250},
      {"1", "0", "PC1,255,0,0;", 1},       {"1", "0", "PC1,0,0,255;", 5},
      {"1", "0", "PC1,0,0,255;PC;", 7},    {"1", "0", "CR0,100,0,100,0,100;PC1,100,0,0;", 1},
      {"1", "0", "PC1,255,0,0;PC1;", 7},
  };
  for (const Case& c : cases) {
    set("HardWhite", c.hard_white);
    set("HardBlack", c.hard_black);
    open("colours.plt", std::string(c.bytes) + "PD;");
    EXPECT_EQ(hpgl_state.pen_colour[1], c.colour) << c.bytes;
  }
  // Equal references in a component, and values far outside the range.
  open("range.plt", "CR5,5,0,255,0,255;PC1,200,2000000000,-2000000000;PC300,1,2,3;PD;");
  EXPECT_GE(hpgl_state.pen_colour[1], 0);
  EXPECT_LE(hpgl_state.pen_colour[1], 255);
}

TEST_F(PlotPenTest, TheDialogsSettingsAreWrittenBack) {
  // Three values are changed here; KeepWhiteSurface and PreferSolidFillToPattern are expected at
  // their defaults, which shows that unchanged settings are written too.
  plot_import_settings().ignore_nr = 1;
  plot_import_settings().ignore_rotate = 1;
  plot_import_settings().scale_factor = 2.5;
  write_hpgl_ini(1);
  std::ifstream in(ini_);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* line : {"IgnoreNR=1", "KeepWhiteSurface=1", "PreferSolidFillToPattern=0", "IgnoreRotate=1",
                           "DisplayUnit=inch", "ScaleFactor=2.500000"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
}

}  // namespace
