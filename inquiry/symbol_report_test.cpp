// Inquire > Text, Block and Image / PDF: the lines of each kind of symbol,
// the font mapping, the wording, rotation, image facts and the QA number, and
// the pick aid and feedback of the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/font_table.h"
#include "database/store_accessors.h"
#include "graphics/kernel.h"
#include "inquiry/entity_reports.h"
#include "inquiry/pick_aids.h"
#include "inquiry/testing/report_fixture.h"
#include "views/fakes/markup_fakes.h"

namespace {

// Builds symbols in an empty drawing, runs INFOS1 or INQSYM on them and compares the captured
// report lines with the expected ones. The builders store a record and the tests change it through
// the shared buffer, loading it with GSTSTR and writing it back with PSTSTR. Font table, trace
// switch, pick aid and mark-up fakes are global, so the fixture resets them around each test. Many
// tests run a table of cases in one drawing, where symbols from earlier cases remain.
class SymbolReport : public ReportTest {
 protected:
  void SetUp() override {
    // The base fixture goes up first and comes down last, so the resets here happen while its
    // drawing exists.
    ReportTest::SetUp();
    XJFONT = XjFontBlock{};
    views_markup_fake = ViewsMarkupFake{};
  }
  void TearDown() override {
    // Some tests switch the trace on and leave it on; without this the extra lines would show up
    // in later tests.
    TRACE.i_trace = 0;
    views_markup_fake = ViewsMarkupFake{};
    pick_aid_state = PickAidState{};
    XJFONT = XjFontBlock{};
    ReportTest::TearDown();
  }
  // Font slot 1: a stroke font, with a TrueType face when one is given.
  static void stroke_font(const char* name, const char* face = nullptr) {
    XJFONT.name[0].assign(name);
    XJFONT.real_name[0].assign(name);
    XJFONT.kind[0] = 1;
    // Index 0 already counts as a face, so a font without one needs -1.
    XJFONT.ttf_index[0] = face ? 0 : -1;
    if (face) XJFONT.ttf_face[0].assign(face);
  }
  static int32_t text(const std::string& words, int32_t font = 1, int32_t justification = 0) {
    // The code packs the font above bit 16 and the justification below it: font 1 with
    // justification 5 is 65536 + 5 = 65541.
    return build::placed_symbol(words, {.code = (font << 16) | justification, .height = 2.5, .x = 10, .y = 20});
  }
  // An image of the pixel width and height placed width_mm x height_mm,
  // with bits per pixel in its image flags.
  static int32_t image(double pixels_wide, double pixels_high, double width_mm, double height_mm, int32_t bits,
                       int32_t code = kCodeImage) {
    // The sizes are crossed on purpose: the builder's height fills the record's first size, which
    // the report prints as an image's width.
    int32_t n = build::placed_symbol("/plans/site.png", {.code = code, .height = width_mm, .width = height_mm});
    GSTSTR(n);
    XJTEXT.rec.set_dbl(symbol_word::kPixelWidth, pixels_wide);
    XJTEXT.rec.set_dbl(symbol_word::kPixelHeight, pixels_high);
    // Replaces the whole word, so no other flag is set; 8 bits are stored as 4096.
    XJTEXT.rec.word(symbol_word::kImageFlags) = bits << 9;
    PSTSTR(n);
    return n;
  }
  // Packs a cosine and sine into the form the record stores; 0 and -1 stand for a turn of 270
  // degrees.
  static int32_t rotation_word(double c, double s) {
    int32_t word = 0;
    PCOSSI(word, c, s);
    return word;
  }
  // Changes only the first orientation angle; the other two stay as the builder made them. The
  // record must be stored again, because INFOS1 reloads it.
  static void set_rotation(int32_t n, int32_t word, double a1 = 0.0) {
    GSTSTR(n);
    XJTEXT.rec.word(symbol_word::kRotation) = word;
    XJTEXT.rec.set_dbl(symbol_word::kAngles, a1);
    PSTSTR(n);
  }
  static std::string last_nonempty_after(const std::string& line) {
    const std::vector<std::string> l = lines();
    // Finds the first line equal to the argument and returns the one after it, empty or not.
    // Writing i + 1 < size rather than i < size - 1 keeps an empty report from wrapping the
    // unsigned size.
    for (size_t i = 0; i + 1 < l.size(); ++i)
      if (l[i] == line) return l[i + 1];
    return "(none)";
  }
};

TEST_F(SymbolReport, ATextShowsItsFontSizesJustificationAndWording) {
  // The ampersand in the face name is there because the report shows it doubled.
  stroke_font("ROMANS", "Arial & Co");
  int32_t n = text("HELLO", 1, 5);
  INFOS1(n);
  for (const std::string& l :
       {std::string(" Text #      1"), std::string(" Font Name: ROMANS"),
        std::string(" True Type Font Mapping = Arial && Co"), " Height: " + f("2.50"), " Width Scaling " + f("1.00"),
        std::string(" Middle Center Justified"), std::string(" Rotation Angle:       0.0"),
        " Insertion Point =   " + f("10.00") + "   " + f("20.00"), std::string(" \"HELLO\"")})
    EXPECT_TRUE(has_line(l)) << l;
  EXPECT_TRUE(has_line_starting(" Layer = "));
  EXPECT_TRUE(has_line_starting(" Width : "));
  // The first empty line of the report has to be the one before the wording, so a stray empty line
  // higher up fails here too.
  EXPECT_EQ(last_nonempty_after(""), " \"HELLO\"") << "an empty line before the wording";
  EXPECT_FALSE(has_line_starting(" IFO=")) << "only with the trace on";
  EXPECT_FALSE(export_offered());
}

TEST_F(SymbolReport, FontLinesByCase) {
  struct Case {
    const char* what;
    int32_t kind, ttf_index, font;
    bool mapping;
    std::string name_line;
  };
  const Case cases[] = {
      {"a stroke font mapped to a face", 1, 0, 1, true, " Font Name: ROMANS"},
      {"a TrueType font slot", kFontKindTrueType, 0, 1, false, " Font Name: ROMANS"},
      {"a stroke font without a face", 1, -1, 1, false, " Font Name: ROMANS"},
      {"a slot outside the table reads nothing", 1, 0, 121, false, " Font Name:"},
  };
  for (const Case& c : cases) {
    // Slot 1 is filled afresh for each case and then overridden. In the case of font 121 it still
    // holds a name and a face, so a lookup falling back to slot 1 would be noticed.
    stroke_font("ROMANS", "Arial");
    XJFONT.kind[0] = c.kind;
    XJFONT.ttf_index[0] = c.ttf_index;
    int32_t n = text("A", c.font);
    INFOS1(n);
    EXPECT_TRUE(has_line(c.name_line)) << c.what;
    EXPECT_EQ(has_line_starting(" True Type Font Mapping ="), c.mapping) << c.what;
  }
}

TEST_F(SymbolReport, WordingJustificationAndRotationByCase) {
  stroke_font("ROMANS");
  // The two lengths sit on either side of the limit: 252 characters are the longest text still
  // quoted.
  const std::string long_text(253, 'x'), quoted_text(252, 'y');
  struct Case {
    const char* what;
    std::string words;
    int32_t justification, rotation;
    double a1;
    std::vector<std::string> present, absent;
  };
  // The turn of 270 degrees has sine -1 and so appears as -90.0 in the cases below.
  const int32_t turned_270 = rotation_word(0.0, -1.0), none = rotation_word(1.0, 0.0);
  const Case cases[] = {
      {"253 characters: no quotation marks", long_text, 0, none, 0, {long_text}, {}},
      {"252 characters: quoted", quoted_text, 0, none, 0, {" \"" + quoted_text + "\""}, {}},
      {"not turned, the first orientation angle 30", "A", 0, none, 30, {" Rotation Angle:      30.0"},
       {" Orientation Angles ="}},
      {"turned by 270 degrees", "A", 0, turned_270, 0, {" Rotation Angle:     -90.0"}, {}},
      {"turned and an orientation angle: both shown", "A", 0, turned_270, 30,
       {" Rotation Angle:     -90.0", " Orientation Angles =   " + f("30.00") + "   " + f("0.00")}, {}},
      {"justification 8", "A", 8, none, 0, {" Top Center Justified"}, {}},
      {"justification 9 has no name", "A", 9, none, 0, {}, {" Left", " Top", " Middle", " Right", " Center"}},
      {"justification 13 has no name either", "A", 13, none, 0, {}, {" Null", " Left", " Top"}},
  };
  for (const Case& c : cases) {
    // The justification field can hold 0 to 15 but names exist for 0 to 8 only, so 9 and 13 check
    // that no line is printed from a neighbouring message.
    int32_t n = text(c.words, 1, c.justification);
    set_rotation(n, c.rotation, c.a1);
    INFOS1(n);
    for (const std::string& l : c.present) EXPECT_TRUE(has_line(l)) << c.what << ": " << l;
    // Absent entries are compared as line beginnings, so a label alone is enough to rule out its
    // line.
    for (const std::string& l : c.absent) EXPECT_FALSE(has_line_starting(l)) << c.what << ": " << l;
  }
}

TEST_F(SymbolReport, AnImageShowsItsSizesPixelsResolutionAndColours) {
  // The numbers are chosen to come out even: 254 mm is 10 inches, and 2000 pixels over 10 inches
  // give 200 DPI. Eight bits give 256 colours.
  int32_t n = image(2000, 1000, 254.0, 127.0, 8);
  INFOS1(n);
  const std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[0], " ID      1");
  EXPECT_EQ(l[1], " Image File: /plans/site.png");
  EXPECT_EQ(l[2], "") << "no layer and pen lines without the trace";
  EXPECT_EQ(l[3], " Height:  127.00 mm   =   5.00\"");
  EXPECT_EQ(l[4], " Width :  254.00 mm   =  10.00\"");
  ASSERT_GE(raw_lines_.size(), 6u);
  // Checked in the raw lines because the expected text ends in the fifteen blanks that the report
  // deliberately keeps.
  EXPECT_EQ(raw_lines_[5], " Image Dimensions:  2000 x   1000" + std::string(15, ' '));
  EXPECT_EQ(l[6], " DPI:            200");
  EXPECT_TRUE(has_line(" Bits per Pixel:  8"));
  EXPECT_TRUE(has_line(" Colors:\t\t      256"));
}

TEST_F(SymbolReport, ImageAndPdfLinesByCase) {
  struct Case {
    const char* what;
    int32_t code, bits, trace;
    std::vector<std::string> present, absent;
  };
  // The bit counts step past the nine-column field at 31, past a 32-bit shift at 32, and to the
  // largest value the six-bit field holds at 63. The PDF page uses the same record, so its missing
  // pixel lines follow from the kind alone.
  const Case cases[] = {
      {"24 bits", kCodeImage, 24, 0, {" Colors:\t\t 16777216"}, {" Layer"}},
      {"31 bits: the count needs ten columns", kCodeImage, 31, 0, {" Colors:\t\t*********"}, {}},
      {"32 bits: no overflow to 0 or 1", kCodeImage, 32, 0, {" Colors:\t\t*********"}, {}},
      {"63 bits: no overflow", kCodeImage, 63, 0, {" Colors:\t\t*********"}, {}},
      {"with the trace on: layer and pen", kCodeImage, 1, 1, {" Colors:\t\t        2"}, {}},
      {"a PDF page: file and sizes, no pixels", kCodePdfPage, 8, 0,
       {" PDF Document: /plans/site.png", " Height:  127.00 mm   =   5.00\""},
       {" Image Dimensions", " DPI", " Colors", " Layer"}},
  };
  for (const Case& c : cases) {
    // Set for every case, so the traced case doesn't carry over into the PDF page, which must show
    // no layer line.
    TRACE.i_trace = c.trace;
    int32_t n = image(2000, 1000, 254.0, 127.0, c.bits, c.code);
    INFOS1(n);
    for (const std::string& l : c.present) EXPECT_TRUE(has_line(l)) << c.what << ": " << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(has_line_starting(l)) << c.what << ": " << l;
    if (c.trace != 0) {
      EXPECT_TRUE(has_line_starting(" Layer = ")) << c.what;
    }
  }
}

TEST_F(SymbolReport, ABlockReferenceShowsItsNameAndScales) {
  // Height 2 and width 3 differ so that swapped X and Y scales would fail. The path also checks
  // that the name appears without its folders and in capitals.
  int32_t n = build::placed_symbol("C:\\blocks\\door|", {.code = kCodeInsert, .height = 2.0, .width = 3.0,
                                                          .scale3 = 4.0, .x = 10, .y = 20});
  INFOS1(n);
  for (const std::string& l : {std::string(" Block #      1"), std::string(" Block Name: DOOR"),
                               " X Scale " + f("3.00"), " Y Scale " + f("2.00"), " Z Scale " + f("4.00")})
    EXPECT_TRUE(has_line(l)) << l;
  EXPECT_TRUE(has_line_starting(" Layer = "));
  EXPECT_FALSE(has_line_starting(" NSY_FLAGS")) << "only with the trace on";
  TRACE.i_trace = 1;
  GSTSTR(n);
  // Edits the stored record before a second report of the same symbol. The clip flags stay 0,
  // which is why their line must be missing while the clip polygon's appears.
  XJTEXT.rec.word(symbol_word::kFlags) = 6;
  XJTEXT.rec.word(symbol_word::kClipCurve) = 9;
  XJTEXT.rec.set_dbl(symbol_word::kExtents, 12.5);
  PSTSTR(n);
  INFOS1(n);
  // The extent line starts with two blanks, one from the report line and one from the label;
  // 12.500 is then set right in nine columns.
  for (const char* l : {" NSY_FLAGS = 6", " NSY_CLIPPOLY = 9", "  XMAX_SYM =     12.500"}) EXPECT_TRUE(has_line(l)) << l;
  EXPECT_FALSE(has_line_starting(" NSY_CLIPFLAGS")) << "clip flags 0";
}

TEST_F(SymbolReport, AQaSymbolEndsWithItsNumberFromColumn23) {
  int32_t n = build::placed_symbol("QASYM8|", {.code = kCodeInsert, .x = 10, .y = 20});
  int32_t number = text("12");
  // Ties the number's text to the symbol in the fake, which is how the report comes to find 12 for
  // it.
  views_markup_fake.symbols[n] = {number, "12", ""};
  INFOS1(n);
  const std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "");
  EXPECT_EQ(l.back(), " QA_NUM               12");
  // One blank, six characters of QA_NUM and fifteen blanks make 22, so the number starts at index
  // 22, the 23rd column.
  EXPECT_EQ(l.back().find("12"), 22u);
}

TEST_F(SymbolReport, InquireTextShowsItsPickAidAndFeedbackOnlyWhileItRuns) {
  int32_t one = 1;
  // The drawing is still empty here, so the command must give its message and return without
  // asking for a position.
  INQSYM(one);
  EXPECT_TRUE(said("Drawing does not have any Text/Shapes"));
  EXPECT_EQ(shown("Select Text"), 0) << "no locate";
  reset_fake_dialogs();
  stroke_font("ROMANS");
  build::placed_symbol("HELLO", {.height = 4.0, .x = 20, .y = 20});
  int32_t aid = -1, feedback = -1;
  // The hook reads the state while the report is on display. Looking after INQSYM returns would
  // only show the values already reset.
  g_fake_dialogs.while_text_list = [&] {
    aid = pick_aid_state.code;
    feedback = XJFCIR.IFASKD;
  };
  // The first click accepts the text at its insertion point and gives one report; the second, with
  // the end key, leaves the loop. Hence exactly one window.
  click_at(kAccept, 20, 20);
  click_at(kEnd, 50, 40);
  INQSYM(one);
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(aid, 101);
  EXPECT_EQ(feedback, 60);
  EXPECT_EQ(pick_aid_state.code, 0);
  EXPECT_EQ(XJFCIR.IFASKD, 0);
  EXPECT_TRUE(view_as_before()) << "the markers are gone";
  // Images and PDF pages: code 112, no text feedback.
  reset_fake_dialogs();
  g_fake_dialogs.while_text_list = [&] {
    aid = pick_aid_state.code;
    feedback = XJFCIR.IFASKD;
  };
  int32_t picture = image(100, 100, 20.0, 20.0, 8);
  // Moves the image to (40, 30), away from the text at (20, 20), so that the click below picks it.
  GSTSTR(picture);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 40.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 30.0);
  PSTSTR(picture);
  int32_t four = 4;
  click_at(kAccept, 40, 30);
  click_at(kEnd, 50, 40);
  INQSYM(four);
  EXPECT_EQ(windows(), 1);
  // The argument 4 becomes the kind set 12, and 100 + 12 is 112. Feedback stays 0 because only the
  // text command switches it on.
  EXPECT_EQ(aid, 112);
  EXPECT_EQ(feedback, 0);
  EXPECT_EQ(pick_aid_state.code, 0);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
