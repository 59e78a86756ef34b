// Plot labels become texts of the drawing: placement, lines, joined labels,
// origins, directions, vertical labels, the input window, the terminator,
// symbol mode, character moves, fonts and sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "documents/upcalls.h"
#include "dwgread/shx_metrics.h"
#include "geometry/half_words.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/ini_write.h"

namespace {

using namespace symbol_word;

// Default character height and advance in millimetres, equal to kDefaultHeight and kDefaultAdvance
// of the label state, so the three change together. At the default scale 40 plotter units make one
// drawing unit, so PU400,400 is the point (10, 10).
constexpr double kH = 2.84, kAdvance = 2.82;

// A text as read back from the database. The case tables fill it by position, so the order of the
// members matters.
struct Text {
  std::string text;
  double x, y, height, angle;
  // Alignment code of the record: 0 for LO 1, 5 for text centred both ways.
  int32_t justify;
};

// GSTSTR loads record n into the shared XJTEXT, whose reference word UPLPST splits into length and
// offset. GETTEX then fills a shared buffer, of which only the first len characters belong to this
// text, so they are copied out before the next call overwrites them.
std::string string_of(int32_t n) {
  GSTSTR(n);
  int32_t len = 0, off = 0, page = XJTEXT.rec.word(kTextPage);
  UPLPST(XJTEXT.rec.word(kTextRef), len, off);
  GETTEX(len, page, off);
  return std::string(XJTMPC.stx.view().substr(0, static_cast<size_t>(len)));
}

// Record numbers start at 1, and count[4] is the number of texts. Offsets into a record count
// words, and a double takes two, so y lies at kInsertion + 2.
std::vector<Text> drawn_texts() {
  std::vector<Text> texts;
  for (int32_t n = 1; n <= XJCONT.count[4]; ++n) {
    Text t;
    t.text = string_of(n);
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    t.x = r.dbl(kInsertion);
    t.y = r.dbl(kInsertion + 2);
    t.height = r.dbl(kSize1);
    // The rotation is a coded word, so it is turned into cosine and sine first. atan2 gives
    // degrees from -180 to 180: a text at 270 degrees would have to be expected as -90.
    int32_t rotation = r.word(kRotation);
    double c = 1, s = 0;
    GCOSSI(rotation, c, s);
    t.angle = std::atan2(s, c) * 180 / M_PI;
    // The justification shares its word with other data and sits in the high half.
    int32_t code = r.word(kCode), justify = 0;
    GET_HIGH(code, justify);
    t.justify = justify;
    texts.push_back(t);
  }
  return texts;
}

// The sizes are compared first because the loop indexes both lists. A failed ASSERT leaves only
// this helper, so the calling test goes on to its pen checks. The angle gets a wider tolerance
// than the lengths, as it has been through the coded rotation word.
void expect_texts(const std::vector<Text>& want) {
  const std::vector<Text> got = drawn_texts();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i + 1));
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6);
    EXPECT_NEAR(got[i].height, want[i].height, 1e-6);
    EXPECT_NEAR(got[i].angle, want[i].angle, 0.01);
    EXPECT_EQ(got[i].justify, want[i].justify);
  }
}

// Plot settings and interpreter state are globals that outlive a test, so they are put back both
// before and after each one.
class PlotLabelTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    // reset_label_state leaves size_set alone, so a size fixed by SI in one test would otherwise
    // hold in the next file opened.
    hpgl_state.size_set = 0;
    // The user's settings, in the work folder: read before the program
    // folder's, and where the dialog's settings are written back.
    ini_ = tmp_.file("work/hpgl.ini");
  }
  void TearDown() override {
    hpgl_state.size_set = 0;
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    PlotReadTest::TearDown();
  }
  // Takes effect at the next open, and stays in the file for the later opens of the same test.
  void set(const char* section, const char* key, const char* value) { write_ini(ini_, section, key, value); }
  std::string ini_;
};

// Each case opens a file of its own and checks both the texts built and the final pen position.
// The two can differ: a label outside the window builds nothing but still moves the pen, and a
// centred one is built but leaves the pen where it was.
TEST_F(PlotLabelTest, LabelsArePlacedAndThePenMovesPastThem) {
  const double d45 = std::sqrt(0.5);
  // CR and LF: CR returns the pen to (10, 10), LF lowers it by 2 * 2.84 to y = 4.32, and "DE" ends
  // at x = 15.64. Window case: the label starts at (9.5, 5) in a window ending at 10, so only its
  // two left corners are inside; label_visible wants at least three. RO90 turns (10, 10) into
  // (-10, 10) and adds 90 to the 45 degrees of DI1,1.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Text> texts;
    double pen_x, pen_y;
  } cases[] = {
      {"one label", "PU400,400;LBABC\x03", {{"ABC", 10, 10, kH, 0, 0}}, 10 + 3 * kAdvance, 10},
      {"CR and LF: the second line two heights below the carriage-return point", "PU400,400;LBABC\r\nDE\x03",
       {{"ABC", 10, 10, kH, 0, 0}, {"DE", 10, 10 - 2 * kH, kH, 0, 0}}, 10 + 2 * kAdvance, 10 - 2 * kH},
      {"two labels in a row are one text", "PU400,400;LBABC\x03LBDE\x03", {{"ABCDE", 10, 10, kH, 0, 0}},
       10 + 5 * kAdvance, 10},
      {"a label holds command letters and separators", "PU400,400;LBPA1,1;SP2\x03",
       {{"PA1,1;SP2", 10, 10, kH, 0, 0}}, 10 + 9 * kAdvance, 10},
      {"centred: the pen stays", "PU400,400;LO5;LBABC\x03", {{"ABC", 10, 10, kH, 0, 5}}, 10, 10},
      {"LO 11: a quarter of the character width and height", "PU400,400;LO11;LBA\x03",
       {{"A", 10 + 0.25 * 2.03, 10 + 0.25 * kH, kH, 0, 0}}, 10 + kAdvance, 10},
      {"LO 1: no offset", "PU400,400;LO1;LBA\x03", {{"A", 10, 10, kH, 0, 0}}, 10 + kAdvance, 10},
      {"DI 1,1: at 45 degrees", "PU400,400;DI1,1;LBAB\x03", {{"AB", 10, 10, kH, 45, 0}},
       10 + 2 * kAdvance * d45, 10 + 2 * kAdvance * d45},
      {"RO adds its rotation", "RO90;PU400,400;DI1,1;LBA\x03", {{"A", -10, 10, kH, 135, 0}},
       -10 - kAdvance * d45, 10 + kAdvance * d45},
      {"DV 1: a text per character, 1.5 heights apart; LO 1 takes the pen back", "PU400,400;DV1;LBAB\x03",
       {{"A", 10, 10, kH, 0, 0}, {"B", 10, 10 - 1.5 * kH, kH, 0, 0}}, 10, 10},
      {"a label mostly outside the window is not built, the pen moves", "IW0,0,400,400;PD40,0;PU380,200;LBABCDEF\x03",
       {}, 9.5 + 6 * kAdvance, 5},
      {"a label inside the window is built", "IW0,0,4000,4000;PU400,400;LBAB\x03", {{"AB", 10, 10, kH, 0, 0}},
       10 + 2 * kAdvance, 10},
      {"a label cut off by the end of the file", "PU400,400;LBABC", {{"ABC", 10, 10, kH, 0, 0}},
       10 + 3 * kAdvance, 10},
      {"CP without numbers: a line down from the carriage-return point", "PU400,400;CP;LBA\x03",
       {{"A", 10, 10 - 2 * kH, kH, 0, 0}}, 10 + kAdvance, 10 - 2 * kH},
      {"CP 2,1: two advances along and a line up", "PU400,400;CP2,1;LBA\x03",
       {{"A", 10 + 2 * kAdvance, 10 + 2 * kH, kH, 0, 0}}, 10 + 3 * kAdvance, 10 + 2 * kH},
      {"CP turned with the label direction", "PU400,400;DI0,1;CP2,0;LBA\x03",
       {{"A", 10, 10 + 2 * kAdvance, kH, 90, 0}}, 10, 10 + 3 * kAdvance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("labels.plt", c.bytes), 0);
    expect_texts(c.texts);
    EXPECT_NEAR(hpgl_state.pen_x, c.pen_x, 1e-6);
    EXPECT_NEAR(hpgl_state.pen_y, c.pen_y, 1e-6);
  }
}

// Where the pen stands after a label: past its end where the label origin
// lies at the start of the text path (a next label goes on from there),
// else back where the label started, so that nothing drawn next cuts
// through the text. A line feed of vertical text starts the next column to
// the left (to the right when DV turns line feeds the other way).
TEST_F(PlotLabelTest, ThePenGoesOnOrBackAsTheTextPathAndOriginSay) {
  // Vertical text with LO 3: "ABC" moves the pen down 3 * 1.5 * 2.84 = 12.78, to y = -2.78. With
  // "AB", CR, LF, "C" the pen returns to (10, 10), goes 5.68 left to x = 4.32, then one character
  // down to y = 5.74.
  struct Case {
    const char* what;
    std::string bytes;
    double pen_x, pen_y;
  } cases[] = {
      {"LO 1 runs on", "LO1;LBABC\x03", 10 + 3 * kAdvance, 10},
      {"LO 3 runs on", "LO3;LBABC\x03", 10 + 3 * kAdvance, 10},
      {"LO 13 runs on", "LO13;LBABC\x03", 10 + 3 * kAdvance, 10},
      {"LO 21 runs on", "LO21;LBABC\x03", 10 + 3 * kAdvance, 10},
      {"LO 4 goes back", "LO4;LBABC\x03", 10, 10},
      {"LO 7 goes back", "LO7;LBABC\x03", 10, 10},
      {"LO 8 goes back", "LO8;LBABC\x03", 10, 10},
      {"LO 9 goes back", "LO9;LBABC\x03", 10, 10},
      {"LO 17 goes back", "LO17;LBABC\x03", 10, 10},
      {"LO 19 goes back", "LO19;LBABC\x03", 10, 10},
      {"LO 7 over two lines goes back", "LO7;LBAB\r\nC\x03", 10, 10},
      {"DV 1, LO 3 runs on down the column", "DV1;LO3;LBABC\x03", 10, 10 - 4.5 * kH},
      {"DV 1, LO 19 runs on down the column", "DV1;LO19;LBAB\x03", 10, 10 - 3 * kH},
      {"DV 1, LO 1 goes back", "DV1;LO1;LBABC\x03", 10, 10},
      {"DV 1, LO 3, a line feed: the next column to the left", "DV1;LO3;LBAB\r\nC\x03", 10 - 2 * kH,
       10 - 1.5 * kH},
      {"DV 1,1, LO 3, a line feed: the next column to the right", "DV1,1;LO3;LBAB\r\nC\x03", 10 + 2 * kH,
       10 - 1.5 * kH},
      {"DV 0,1: a line feed goes up", "DV0,1;LBAB\r\nC\x03", 10 + kAdvance, 10 + 2 * kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The common start puts pen and carriage-return point at (10, 10), which the expected
    // positions are measured from.
    ASSERT_EQ(open("pen.plt", "PU400,400;" + c.bytes), 0);
    EXPECT_NEAR(hpgl_state.pen_x, c.pen_x, 1e-6);
    EXPECT_NEAR(hpgl_state.pen_y, c.pen_y, 1e-6);
  }
  // The columns of vertical text stand apart: the second column's first
  // character two heights left of the first's.
  ASSERT_EQ(open("columns.plt", "PU400,400;DV1;LBAB\r\nCD\x03"), 0);
  // Only the texts can show the columns here: under the default LO 1 the pen returns to (10, 10)
  // after a vertical label. The line feed moves the carriage-return point as well as the pen, so
  // "C" starts at x = 4.32, level with "A".
  expect_texts({{"A", 10, 10, kH, 0, 0},
                {"B", 10, 10 - 1.5 * kH, kH, 0, 0},
                {"C", 10 - 2 * kH, 10, kH, 0, 0},
                {"D", 10 - 2 * kH, 10 - 1.5 * kH, kH, 0, 0}});
  // A stroke after a right-aligned label starts where the label began.
  ASSERT_EQ(open("stroke.plt", "PU400,400;LO7;PD;LBABC\x03PD800,400;PU;"), 0);
  std::vector<std::vector<double>> lines;
  // count[1] is the number of lines, again numbered from 1.
  for (int32_t k = 1; k <= XJCONT.count[1]; ++k) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GETLN0(k, x1, y1, x2, y2);
    lines.push_back({x1, y1, x2, y2});
  }
  // back() on an empty vector is undefined, so this has to stop the test.
  ASSERT_FALSE(lines.empty());
  // draw_label ends the path before the label, puts the pen back at x = 10 for LO 7 and restarts
  // the stroke there. Without the return the line would begin at 18.46.
  EXPECT_NEAR(lines.back()[0], 10, 1e-9) << "the stroke after the label";
  EXPECT_NEAR(lines.back()[2], 20, 1e-9);
}

TEST_F(PlotLabelTest, ALabelIsATextOfThePensLayerAndAStrokeGoesOnPastIt) {
  ASSERT_EQ(open("layer.plt", "SP3;PU0,0;PD400,0;LBAB\x03PD800,0;PU;"), 0);
  ASSERT_EQ(XJCONT.count[4], 1);
  int32_t n = 1;
  GSTSTR(n);
  // Both sides are compared as layer indices, the expected one looked up by the name of pen 3's
  // layer, so the order of the layers in the table doesn't matter.
  int32_t word = XJTEXT.rec.word(kLayer);
  FixedText<56> name(pen_layer_name(3));
  EXPECT_EQ(IGETLAY(word), IDX_LAYER(name));
  // The stroke before the label ends at it; the next starts where the pen
  // stands past the label.
  std::vector<std::vector<double>> lines;
  for (int32_t k = 1; k <= XJCONT.count[1]; ++k) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GETLN0(k, x1, y1, x2, y2);
    lines.push_back({x1, y1, x2, y2});
  }
  // Exactly two: the label splits the stroke, and the stretch it covers, from 10 to 15.64, is not
  // drawn.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0][2], 10, 1e-9);
  EXPECT_NEAR(lines[1][0], 10 + 2 * kAdvance, 1e-9);
  EXPECT_NEAR(lines[1][2], 20, 1e-9);
}

// Whatever follows the terminator is read as commands again, so "CD" after the label must not turn
// into text.
TEST_F(PlotLabelTest, TheTerminatorEndsTheLabel) {
  // In "DT 1" the blank is read first and the digit is pushed back to be parsed as the mode, so
  // the blank becomes the terminator and "AB CD" ends after "AB". A blank followed by ETX instead
  // restores ETX, and "A B" stays whole.
  struct Case {
    const char* what;
    std::string bytes, text;
  } cases[] = {
      {"DT with a character", "DT*;PU400,400;LBAB*CD\x03", "AB"},
      {"DT; restores ETX", "DT*;DT;PU400,400;LBA*B\x03", "A*B"},
      {"a blank and a digit: the blank ends labels, the digit is its mode", "DT 1;PU400,400;LBAB CD\x03", "AB"},
      {"a blank and ETX: ETX again", "DT \x03;PU400,400;LBA B\x03", "A B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("dt.plt", c.bytes), 0);
    ASSERT_EQ(XJCONT.count[4], 1);
    EXPECT_EQ(string_of(1), c.text);
  }
  // At most 5100 characters are kept; the rest is read and dropped.
  ASSERT_EQ(open("long.plt", "PU400,400;LB" + std::string(6000, 'x') + "\x03PU;"), 0);
  // The pen moves one advance per character kept, so its position counts them: 5100 give x =
  // 14392, where all 6000 would give 16930.
  EXPECT_NEAR(hpgl_state.pen_x, 10 + 5100 * kAdvance, 1e-6);
}

// A pen-up move marks its end point too, so PU400,400 and the two strokes give three marks. The
// closing PU has no coordinates, leaves par_count at 0 and adds none.
TEST_F(PlotLabelTest, SymbolModeMarksEveryVertex) {
  ASSERT_EQ(open("sm.plt", "SM*;PU400,400;PD800,400;PA800,800;PU;"), 0);
  // Justification 5 comes from draw_label, which centres symbols both ways whatever LO says.
  expect_texts({{"*", 10, 10, kH, 0, 5}, {"*", 20, 10, kH, 0, 5}, {"*", 20, 20, kH, 0, 5}});
  EXPECT_EQ(XJCONT.count[1], 2) << "the strokes are drawn as well";
  ASSERT_EQ(open("sm.plt", "SM*;SM;PU400,400;PD800,400;PU;"), 0);
  EXPECT_EQ(XJCONT.count[4], 0) << "SM; switches it off";
  ASSERT_EQ(open("dots.plt", "SM.;PU400,400;PR400,0;PU;"), 0);
  EXPECT_EQ(XJCONT.count[4], 0);
  // count[3] is the number of circles. Both moves are made with the pen up, and PR400,0 runs from
  // x = 10 to 20.
  ASSERT_EQ(XJCONT.count[3], 2) << "a disc at each vertex";
  for (int32_t n = 1; n <= 2; ++n) {
    GSTCIR(n);
    // The record refers to its centre and start point; the distance between the two is the radius,
    // here 2.84 / 30, about 0.095.
    int32_t centre = XJCIRC.rec.word(circle_word::kCentre), start = XJCIRC.rec.word(circle_word::kStart);
    double c[3], p[3];
    GETXYZ(centre, c);
    GETXYZ(start, p);
    EXPECT_NEAR(std::hypot(p[0] - c[0], p[1] - c[1]), kH / 30, 1e-9);
    EXPECT_NEAR(c[0], n == 1 ? 10 : 20, 1e-9);
  }
}

TEST_F(PlotLabelTest, SizesComeFromSIAndSR) {
  struct Case {
    const char* what;
    std::string bytes;
    double height, pen_x;
  } cases[] = {
      {"SI in centimetres", "SI0.5,1;PU400,400;LBA\x03", 10, 10 + kAdvance / 2.03 * 5},
      {"SI 0 changes nothing", "SI0,1;PU400,400;LBA\x03", kH, 10 + kAdvance},
      {"SI without numbers: the default", "SI0.5,1;SI;PU400,400;LBA\x03", kH, 10 + kAdvance},
      {"SR: percent of P1-P2", "SR1,2;PU400,400;LBA\x03", 2.0 / 100 * 22450 / 40, 10 + kAdvance / 2.03 * 7.85},
      {"SR without numbers", "SR;PU400,400;LBA\x03", 1.5 / 100 * 22450 / 40, 10 + kAdvance / 2.03 * 0.75 * 7.85},
      {"SR follows IP", "SR1,2;IP0,0,4000,8000;PU400,400;LBA\x03", 4, 10 + kAdvance / 2.03 * 1},
      {"SI with one number ends the relative size", "SR1,2;SI0.7;IP0,0,4000,8000;PU400,400;LBA\x03",
       2.0 / 100 * 22450 / 40, 10 + kAdvance / 2.03 * 7.85},
      {"SD height in points", "SD4,20;PU400,400;LBA\x03", 20 * 0.7 / 72 * 25.4, 10 + 20 / 72.0 * 25.4},
      {"SD pitch", "SD3,10;PU400,400;LBA\x03", 0.67 * 2.54, 10 + 2.54},
      {"SD pitch 0 is 9", "SD3,0;PU400,400;LBA\x03", 0.67 * 25.4 / 9, 10 + 25.4 / 9},
      {"SD height 0 and a negative pitch change nothing", "SD4,0,3,-2;PU400,400;LBA\x03", kH, 10 + kAdvance},
      {"AD applies with SA, SS goes back", "AD4,20;SA;SS;PU400,400;LBA\x03", kH, 10 + kAdvance},
      {"SA selects the alternate font", "AD4,20;SA;PU400,400;LBA\x03", 20 * 0.7 / 72 * 25.4,
       10 + 20 / 72.0 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // IN drops the size an earlier case fixed with SI. Without it size_set would stay 1 and the
    // SD, AD and SA cases would not change the size in force.
    ASSERT_EQ(open("sizes.plt", "IN;" + c.bytes), 0);
    ASSERT_EQ(XJCONT.count[4], 1);
    EXPECT_NEAR(drawn_texts()[0].height, c.height, 1e-9);
    EXPECT_NEAR(hpgl_state.pen_x, c.pen_x, 1e-9);
  }
  // LO 11 after SR and a lone SI: the offsets of the new size.
  ASSERT_EQ(open("offsets.plt", "IN;LO11;SR1,2;SI0.7;PU400,400;LBA\x03"), 0);
  // LO 11 computes its offsets from the size of that moment and SR does not renew them; the SI
  // after it does, even with one number. The text therefore starts at 10 + 1.9625 and 10 +
  // 2.80625.
  expect_texts({{"A", 10 + 0.25 * 7.85, 10 + 0.25 * 11.225, 11.225, 0, 0}});
}

// reset_font_def rewrites the definitions but applies them only while size_set is 0, which is how
// the height of 10 outlasts the reset.
TEST_F(PlotLabelTest, ASizeSetBySIStaysUntilSIDFOrIN) {
  // This file sets the size the cases below depend on. Their order matters: the second one clears
  // it.
  ASSERT_EQ(open("first.plt", "SI0.5,1;PU0,0;PD400,0;PU;"), 0);
  struct Case {
    const char* what;
    std::string bytes;
    double height;
  } cases[] = {
      {"the next file keeps it", "PU400,400;LBA\x03", 10},
      {"DF clears it", "DF;PU400,400;LBA\x03", kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("next.plt", c.bytes), 0);
    ASSERT_GE(XJCONT.count[4], 1);
    EXPECT_NEAR(drawn_texts().back().height, c.height, 1e-9);
  }
  // A later sheet of the file keeps it: its label advances by the SI width.
  ASSERT_EQ(open("sheets.plt", "SI0.5,1;PU0,0;PD400,0;PU;PG;PU400,400;LBA\x03"), 0);
  // On a later sheet reset_label_state returns before it touches the font definitions, so the
  // advance of 6.95 is kept along with the height.
  EXPECT_NEAR(hpgl_state.char_height, 10, 1e-9);
  EXPECT_NEAR(hpgl_state.pen_x, 10 + kAdvance / 2.03 * 5, 1e-9);
  ASSERT_EQ(open("again.plt", "SI0.5,1;IN;PU400,400;LBA\x03"), 0);
  EXPECT_NEAR(drawn_texts().back().height, kH, 1e-9) << "IN clears it";
}

// With a factor of 2, 400 plotter units make 5 drawing units, the height becomes 1.42 and the
// advance 1.41. The setting stays in the file, so the pitch case is halved too: 2.54 becomes 1.27.
TEST_F(PlotLabelTest, LabelSizesAndAdvancesFollowTheDrawingUnits) {
  set("Settings", "ScaleFactor", "2");
  ASSERT_EQ(open("half.plt", "PU400,400;LBAB\x03"), 0);
  expect_texts({{"AB", 5, 5, kH / 2, 0, 0}});
  EXPECT_NEAR(hpgl_state.pen_x, 5 + kAdvance, 1e-9) << "two half advances";
  ASSERT_EQ(open("pitch.plt", "SD3,10;PU400,400;LBA\x03"), 0);
  EXPECT_NEAR(hpgl_state.pen_x, 5 + 2.54 / 2, 1e-9);
}

TEST_F(PlotLabelTest, TheStandardWidthScaleIsTheTextWidthFactor) {
  // The empty string leaves the key unset and expects the default of 0.8. It has to come first,
  // since a key once written stays for the next pass.
  for (const char* scale : {"", "0.6"}) {
    SCOPED_TRACE(scale);
    if (*scale != '\0') set("Settings", "StdWidthScale", scale);
    ASSERT_EQ(open("width.plt", "PU400,400;LBA\x03"), 0);
    int32_t n = 1;
    GSTSTR(n);
    EXPECT_NEAR(XJTEXT.rec.dbl(kSize2), *scale != '\0' ? 0.6 : 0.8, 1e-9);
  }
  // A font command gives the width factor of the font's own proportions.
  ASSERT_EQ(open("width.plt", "SI0.2,0.4;PU400,400;LBA\x03"), 0);
  // SI0.2,0.4 is 2 by 4 mm, a height to width ratio of 2 against 2.84 / 2.03 = 1.399 at the reset,
  // so the factor is about 0.6995. StdWidthScale is still 0.6 here, which shows that the factor no
  // longer comes from it.
  int32_t n = 1;
  GSTSTR(n);
  EXPECT_NEAR(XJTEXT.rec.dbl(kSize2), (2.84 / 2.03) / 2, 1e-9);
}

TEST_F(PlotLabelTest, TypefacesBecomeTextStyles) {
  set("Stylename", "5", "MYSTYLE");
  set("MapTypefaceToFont", "5", "romans");
  set("Settings", "StdTextFontFixedWidth", "monotxt.shx");
  set("Settings", "AltTextFont", "italic.shx");
  ASSERT_EQ(open("faces.plt", "SD7,5;AD7,5;PU0,0;PD400,0;"), 0);
  // A reference to the global state, so after another open it shows the new file's values.
  const HpglState& h = hpgl_state;
  // The style count starts at 0 for a file, so the first typeface takes entry 0 and replaces the
  // standard style there. AD7,5 then finds the same name and adds nothing, which leaves entry 1 as
  // the settings made it.
  EXPECT_EQ(h.text_style_count, 1);
  EXPECT_EQ(h.text_styles[0].name, "MYSTYLE");
  EXPECT_EQ(h.text_styles[0].font_file, "romans");
  EXPECT_EQ(h.font_defs[1].typeface, 0) << "AD finds the standard font's style";
  EXPECT_EQ(h.text_styles[1].name, "STD_1");
  ASSERT_EQ(open("faces.plt", "SD7,9;PU0,0;PD400,0;"), 0);
  // Typeface 9 has no key in either section, so the name is built from its number and the font
  // falls back to txt.
  EXPECT_EQ(hpgl_state.text_styles[0].name, "HP_STYLE_9");
  EXPECT_EQ(hpgl_state.text_styles[0].font_file, "txt");
  // Spacing reads the font file of the settings; symbol set 5 makes the
  // alternate font romanx, which spacing no longer changes.
  ASSERT_EQ(open("spacing.plt", "SD2,0;AD1,5;AD2,1;PU0,0;PD400,0;"), 0);
  // Spacing 0 reads the fixed-width key and applies the pitch again, while a nonzero spacing reads
  // the proportional key.
  EXPECT_EQ(hpgl_state.text_styles[0].font_file, "monotxt.shx");
  EXPECT_EQ(hpgl_state.font_defs[0].pitch, 9);
  EXPECT_EQ(hpgl_state.text_styles[1].name, "romanx");
  EXPECT_EQ(hpgl_state.text_styles[1].font_file, "romanx.shx");
  ASSERT_EQ(open("spacing.plt", "AD2,1;PU0,0;PD400,0;"), 0);
  // The mark left by AD1,5 is cleared when the settings are read for a new file, so the spacing
  // changes the alternate font again.
  EXPECT_EQ(hpgl_state.text_styles[1].font_file, "italic.shx");
  // Ten styles at most: an eleventh typeface keeps the font's style.
  std::string many;
  // Typefaces 11 to 20 fill entries 0 to 9. Typeface 21 finds the table full and lookup_text_style
  // returns the font's present entry, 9, which is HP_STYLE_20.
  for (int32_t t = 11; t <= 21; ++t) many += "SD7," + std::to_string(t) + ";";
  ASSERT_EQ(open("many.plt", many + "PU0,0;PD400,0;"), 0);
  EXPECT_EQ(hpgl_state.text_style_count, 10);
  EXPECT_EQ(hpgl_state.font_defs[0].typeface, 9);
  EXPECT_EQ(hpgl_state.text_styles[9].name, "HP_STYLE_20");
}

TEST_F(PlotLabelTest, TheLabelOriginTable) {
  struct Row {
    int32_t origin, halign, valign;
    // Origins 1 to 9 have none, as origin / 10 is 0. For 17 it is 1, and the signs of row 7 give
    // one quarter left and one up.
    double dx, dy;  // in quarters of the character width and height
  } rows[] = {{1, 0, 0, 0, 0},  {2, 0, 2, 0, 0},  {3, 0, 3, 0, 0},  {4, 1, 0, 0, 0},  {5, 1, 2, 0, 0},
              {6, 1, 3, 0, 0},  {7, 2, 0, 0, 0},  {8, 2, 2, 0, 0},  {9, 2, 3, 0, 0},  {11, 0, 0, 1, 1},
              {12, 0, 2, 1, 0}, {13, 0, 3, 1, -1}, {14, 1, 0, 0, 1}, {15, 1, 2, 0, 0}, {16, 1, 3, 0, -1},
              {17, 2, 0, -1, 1}, {18, 2, 2, -1, 0}, {19, 2, 3, -1, -1}};
  HpglState& h = hpgl_state;
  // No file is opened: compute_label_origin needs only the origin and these two sizes. They
  // differ, a quarter being 0.5 and 1, so an exchange of x and y would show.
  h.char_width = 2;
  h.char_height = 4;
  for (const Row& r : rows) {
    h.label_origin = r.origin;
    compute_label_origin();
    EXPECT_EQ(h.label_halign, r.halign) << r.origin;
    EXPECT_EQ(h.label_valign, r.valign) << r.origin;
    // Some signs turn a zero offset into minus zero, which compares equal to 0 here.
    EXPECT_DOUBLE_EQ(h.label_offset_x, r.dx * 0.5) << r.origin;
    EXPECT_DOUBLE_EQ(h.label_offset_y, r.dy * 1.0) << r.origin;
  }
}

// Inner characters count with their advance and the last with its glyph width, plus a constant
// 0.3333. Height 2 times factor 0.5 is 1, so the expected widths are the bare sums of the metrics.
TEST_F(PlotLabelTest, LabelWidthsUseTheStrokeFontMetrics) {
  HpglState& h = hpgl_state;
  h.char_height = 2;
  h.reader_text_width = 0.5;
  h.cur_font = 0;
  // These repeat constants private to the label state and must keep the same values.
  constexpr int32_t kSimplex = 0, kTxt = 1;
  const auto advance = [](int32_t font, char c) { return double(shx_metrics(font, c)->advance); };
  const auto cell = [](int32_t font, char c) { return double(shx_metrics(font, c)->glyph_width); };
  // The extension is dropped and case ignored, so "TXT.SHX" measures as txt; other names, such as
  // romans, use the simplex metrics. Character 1 counts as a blank. Its literal is split because
  // "\x01A" would be read as the single character 0x1A.
  struct Case {
    const char* file;
    std::string text;
    double width;
  } cases[] = {
      {"txt", "AB", 2 * 0.5 * (advance(kTxt, 'A') + cell(kTxt, 'B') + 0.3333)},
      {"TXT.SHX", "W", 2 * 0.5 * (cell(kTxt, 'W') + 0.3333)},
      {"simplex.shx", "AI", 2 * 0.5 * (advance(kSimplex, 'A') + cell(kSimplex, 'I') + 0.3333)},
      {"romans", "\x01" "A", 2 * 0.5 * (advance(kSimplex, ' ') + cell(kSimplex, 'A') + 0.3333)},
      {"txt", "", 0},
  };
  for (const Case& c : cases) {
    h.text_styles[0].font_file = c.file;
    EXPECT_NEAR(label_text_width(c.text), c.width, 1e-9) << c.file << " " << c.text;
  }
}

TEST_F(PlotLabelTest, TransparencyIsSetByTR) {
  ASSERT_EQ(open("tr.plt", "TR0;PU0,0;PD400,0;"), 0);
  EXPECT_EQ(hpgl_state.transparency, 0);
  // TR0 comes first so that the 1 can only come from the TR without a number.
  ASSERT_EQ(open("tr.plt", "TR0;TR;PU0,0;PD400,0;"), 0);
  EXPECT_EQ(hpgl_state.transparency, 1);
}

TEST_F(PlotLabelTest, TheLabelSettingsAreRead) {
  set("Settings", "StdTextStyle", "HPSTD");
  set("Settings", "AltTextStyle", "HPALT");
  set("Settings", "StdFontSpacing", "0");
  set("Settings", "StdTextFontFixedWidth", "monotxt.shx");
  ASSERT_EQ(open("settings.plt", "PU0,0;PD400,0;"), 0);
  const HpglState& h = hpgl_state;
  // Spacing 0 is also what selects the fixed-width key for the standard font below. The alternate
  // spacing has no key and keeps its 1.
  EXPECT_EQ(h.font_defs[0].spacing, 0);
  EXPECT_EQ(h.font_defs[1].spacing, 1);
  EXPECT_EQ(h.text_styles[0].name, "HPSTD");
  EXPECT_EQ(h.text_styles[0].font_file, "monotxt.shx");
  EXPECT_EQ(h.text_styles[1].name, "HPALT");
  // No key names an alternate font, so the built-in file name stays.
  EXPECT_EQ(h.text_styles[1].font_file, "simplex.shx");
  // The defaults.
  std::remove(ini_.c_str());
  // With the settings file gone, the names of the previous open must not linger: each falls back
  // to its default.
  ASSERT_EQ(open("settings.plt", "PU0,0;PD400,0;"), 0);
  EXPECT_EQ(h.text_styles[0].name, "STANDARD");
  EXPECT_EQ(h.text_styles[0].font_file, "txt.shx");
  EXPECT_EQ(h.text_styles[1].name, "STD_1");
}

}  // namespace
