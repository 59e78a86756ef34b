/*
 * Checks the text builders on an empty database and a fresh text store, with fonts from the test
 * font folder and fakes for the import's upcalls. A typical case stages a text, runs a builder and
 * reads the stored record back by its number to compare words, box and string. The database, font
 * tables, read state and fakes are global, so the fixture resets them before and after a case.
 * Values that a case sets directly on staged_text go after the call of stage, which clears it
 * first.
 */
#include "import/texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_text_store.h"
#include "display/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/multiline_text.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/font_list.h"
#include "import/line_weights.h"
#include "runtime/engine_paths.h"
#include "runtime/string_slots.h"
#include "testing/test_paths.h"
#include "text/font_loader.h"
#include "text/text_entities.h"
#include "text/text_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Box {
  double xmin, xmax, ymin, ymax;
};

class Texts : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    start_fresh_text_store();
    saved_paths_ = XJPAWD;
    XJPAWD.program_dir.assign(std::string(VT_FONT_DIR) + "/");
    // The length counts the slash added above, so a folder name of 6 characters gives 7.
    XJPAWD.program_dir_len = static_cast<int32_t>(std::string(VT_FONT_DIR).size()) + 1;
    // The font table, the import's font slots and the count of slots handed out are reset
    // together, so that the first font a case stages becomes engine font 1.
    XJCONT.font_count = 0;
    XJFONT = XjFontBlock{};
    SYMFST();
    clear_import_font_slots();
    font_slots_handed = 0;
    // The read's state as a fresh read has it: a case before may have left
    // values in the item area, which these cases check is not written.
    DXF = DxfBlock{};
    import_upcall_fakes = ImportUpcallFakes{};
    drawing_marks = DrawingMarks{};
  }
  void TearDown() override {
    clear_staged_text();
    clear_import_font_slots();
    XJFONT = XjFontBlock{};
    XJCONT.font_count = 0;
    SYMFST();
    XJPAWD = saved_paths_;
    import_upcall_fakes = ImportUpcallFakes{};
    DXF.last_kind = DXF.last_entity = 0;
    free_text_store();
    end_empty_database();
  }
  // Stages a text at (x, y, z): horizontal and vertical justification as DXF
  // groups 72 and 73 give them, the style font in reader slot 1.
  static void stage(const std::string& text, double x, double y, double z, double height, int32_t horizontal = 0,
                    int32_t vertical = 0) {
    clear_staged_text();
    set_staged_text_string(text.c_str());
    // Both points are the same here; a case that needs a second point moves the alignment point
    // afterwards.
    set_staged_text_points(x, y, z, x, y, z);
    set_staged_text_size(height, 1.0);
    set_staged_text_justify(horizontal, vertical);
    staged_text.font_slot = 1;
    staged_text.font_name = "SIMPLEX";
    staged_text.font_flags = 1;
    int32_t layer = 1, pen = 5, linetype = 0, weight = 25;
    set_entity_layer(layer);
    set_entity_pen(pen);
    set_entity_linetype(linetype);
    set_entity_lineweight(weight);
  }
  static int32_t build(int32_t& status) {
    // Starts at -1, so that a 0 seen by a case was written by the builder and is not just the
    // starting value.
    int32_t symbol = -1;
    DXFIN_SYMBOL(symbol, status);
    return symbol;
  }
  static int32_t build() {
    int32_t status = -1;
    const int32_t symbol = build(status);
    EXPECT_EQ(status, 0);
    return symbol;
  }
  // The result is a copy, but record n also stays in XJTEXT.rec, where symbol_font_number() finds
  // the text's font.
  static SymbolRecord record(int32_t n) {
    GSTSTR(n);
    return XJTEXT.rec;
  }
  static Box box(int32_t n) {
    const SymbolRecord r = record(n);
    // The record holds each maximum before its minimum, so the offsets are swapped to fit the
    // order of Box.
    return {r.dbl(symbol_word::kExtents + 2), r.dbl(symbol_word::kExtents), r.dbl(symbol_word::kExtents + 6),
            r.dbl(symbol_word::kExtents + 4)};
  }
  // Width and height of text n as the display measures it.
  static void measure(int32_t n, double& w, double& h) {
    double x = 0, y = 0, z = 0;
    XJSYWD(n, w, h, x, y, z);
  }
  // SYMSTR puts the string in the shared work area, which is then cut to the length returned; a
  // string waiting there to be measured is lost.
  static std::string text_of(int32_t n) {
    int32_t length = 0, error = 0;
    SYMSTR(n, length, error);
    return std::string(XJTMPC.stx.ref().view().substr(0, static_cast<size_t>(length)));
  }
  // The highest number handed out, which also counts texts that were dropped again.
  static int32_t symbols() { return XJCONT.highest[kSymbol - 1]; }
  // Packs the cosine and sine of an angle into a rotation word, the form that SET_SYMMAX unpacks
  // again to turn the box.
  static int32_t turned(double degrees) {
    int32_t word = 0;
    double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    PCOSSI(word, c, s);
    return word;
  }
  XjPawdBlock saved_paths_;
};

TEST_F(Texts, ATextBecomesASymbolWithItsStringFontAndPlacement) {
  stage("%%uAB", 1.5, 2.5, 3.5, 2.0, 2, 0);
  staged_text.width_factor = 0.75;
  const int32_t n = build();
  ASSERT_EQ(n, 1);
  EXPECT_EQ(DXF.item[2], 0) << "the item area is the caller's";
  const SymbolRecord r = record(n);
  // The underline code stays in the stored string and is reported a second time in the record's
  // text codes.
  EXPECT_EQ(text_of(n), "%%uAB");
  EXPECT_EQ(r.word(symbol_word::kTextCodes), 1) << "over/underline codes";
  // Horizontal 2 is DXF's right justification, which the code word holds as 1.
  EXPECT_EQ(r.word(symbol_word::kCode) & 0xFFFF, 1) << "right-justified";
  EXPECT_EQ(symbol_font_number(), 1);
  EXPECT_EQ(XJFONT.name[0].str(), "SIMPLEX");
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize1), 2.0);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize2), 0.75);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion), 1.5);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion + 2), 2.5);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion + 4), 3.5);
  EXPECT_EQ(r.word(symbol_word::kRotation), 0);
  EXPECT_EQ(r.word(symbol_word::kPoint1), 0);
  EXPECT_EQ(r.word(symbol_word::kTtfReference), 0);
  int32_t pen = 0, thickness = 0;
  PENTH_UPK(XJTEXT.rec.word(symbol_word::kPen), pen, thickness);
  EXPECT_EQ(pen, 5);
  int32_t weight = 25;
  // The thickness is compared through ISET_LINETH, so the case holds whatever thickness weight 25
  // maps to.
  EXPECT_EQ(thickness, ISET_LINETH(weight));
  EXPECT_EQ(DXF.last_kind, kSymbol);
  EXPECT_EQ(DXF.last_entity, n);

  // A second style font is a second engine font.
  stage("C", 0, 0, 0, 1.0);
  staged_text.font_slot = 2;
  staged_text.font_name = "ROMANS";
  int32_t m = build();
  GSTSTR(m);
  EXPECT_EQ(symbol_font_number(), 2);
}

TEST_F(Texts, EachRunOfAMultiLineTextBecomesAText) {
  // Two lines, the first of two runs (a red one twice as high); the text
  // hangs from the top of its point's line.
  staged_entity = StagedEntity{};
  const double point[3] = {1, 2, 0};
  // The braces limit the colour and the height change to A: 1.5 * 2 = 3.0 there, and 1.5 again for
  // B. The \P then starts the second line.
  ASSERT_EQ(mtext_from_text("{\\C1;\\H2x;A}B\\PC", point, 0, 0, 1.5, "STANDARD", "txt.shx", 0), 1);
  ASSERT_EQ(symbols(), 3);
  EXPECT_EQ(text_of(1), "A");
  EXPECT_EQ(text_of(2), "B");
  EXPECT_EQ(text_of(3), "C");
  EXPECT_DOUBLE_EQ(record(1).dbl(symbol_word::kSize1), 3.0);
  EXPECT_DOUBLE_EQ(record(2).dbl(symbol_word::kSize1), 1.5);
  // The red run has a pen of its own.
  EXPECT_NE(record(1).word(symbol_word::kPen), record(2).word(symbol_word::kPen));
  EXPECT_EQ(record(2).word(symbol_word::kPen), record(3).word(symbol_word::kPen));
  // B follows A on its baseline; C is a line further down.
  const double a_x = record(1).dbl(symbol_word::kInsertion), b_x = record(2).dbl(symbol_word::kInsertion);
  EXPECT_DOUBLE_EQ(a_x, 1.0);
  EXPECT_GT(b_x, a_x);
  // The different heights must not shift the runs against each other: both insertion points lie on
  // one baseline.
  EXPECT_DOUBLE_EQ(record(1).dbl(symbol_word::kInsertion + 2), record(2).dbl(symbol_word::kInsertion + 2));
  EXPECT_LT(record(3).dbl(symbol_word::kInsertion + 2), record(2).dbl(symbol_word::kInsertion + 2));
  EXPECT_DOUBLE_EQ(record(3).dbl(symbol_word::kInsertion), 1.0);
}

TEST_F(Texts, HugeZObliqueAngleAndRotationAreStoredAsWords) {
  // The tangent of 15 degrees is 0.26795, stored as 268 thousandths, and a negative slant keeps
  // its sign. Of the z values, 9e12 is still under the limit of 9.9e12 and is kept, while 1e13 is
  // over it on either side of zero and becomes 0.
  struct Case {
    double z, oblique_degrees;
    double stored_z;
    int32_t obliquing;
  } cases[] = {{1e13, 15, 0.0, 268}, {-1e13, -15, 0.0, -268}, {9e12, 0, 9e12, 0}, {-4, 45, -4, 1000}};
  for (const Case& c : cases) {
    stage("T", 0, 0, c.z, 1.0);
    staged_text.oblique = c.oblique_degrees * kPi / 180;
    const SymbolRecord r = record(build());
    EXPECT_EQ(r.dbl(symbol_word::kInsertion + 4), c.stored_z) << c.z;
    EXPECT_EQ(r.word(symbol_word::kKindWord), c.obliquing) << c.oblique_degrees;
  }
}

TEST_F(Texts, TheFrameAnglesGiveTheRotationWordOrStayInTheRecord) {
  stage("T", 0, 0, 0, 1.0);
  staged_entity.ocs_angles[0] = 90;
  // The fake answers with the word it is given, so the case sets a word that belongs to the staged
  // angle.
  import_upcall_fakes.rotation_word = turned(90);
  SymbolRecord r = record(build());
  EXPECT_EQ(r.word(symbol_word::kRotation), turned(90));
  EXPECT_EQ(r.dbl(symbol_word::kAngles), 0.0) << "cleared with the rotation word";
  // The log shows the angles as they were passed in, in degrees and before they were cleared.
  EXPECT_EQ(import_upcall_fakes.log.back(), "IROT_FROM_ANGXYZ 90 0 0");

  stage("T", 0, 0, 0, 1.0);
  staged_entity.ocs_angles[0] = 30;
  staged_entity.ocs_angles[1] = 20;
  // Word 0 is the answer for a frame turned about more than z, and the angles then have to reach
  // the record unchanged.
  import_upcall_fakes.rotation_word = 0;
  r = record(build());
  EXPECT_EQ(r.word(symbol_word::kRotation), 0);
  EXPECT_EQ(r.dbl(symbol_word::kAngles), 30.0);
  EXPECT_EQ(r.dbl(symbol_word::kAngles + 2), 20.0);
}

TEST_F(Texts, TheBoxFollowsJustificationAndRotation) {
  // Reference width w and height 2 measured in the font; boxes in units of w.
  stage("ABCDE", 0, 0, 0, 2.0);
  double w = 0, h = 0;
  // The width depends on the font, so it is measured once and the expected boxes are built from
  // it; the height equals the staged 2.
  measure(build(), w, h);
  ASSERT_GT(w, 1.0);
  ASSERT_DOUBLE_EQ(h, 2.0);
  // Each bound is a fixed part plus a multiple of w. The text centred at 5 runs from 5 - 0.5 * w
  // to 5 + 0.5 * w, and the left text turned by 90 degrees covers -2 to 0 in x and 0 to w in y.
  struct Case {
    const char* what;
    double x, y;
    int32_t horizontal, vertical;
    double degrees;
    double xmin, xmax, ymin, ymax;  // xmin + a * w ... as a, b, c, d below
    double aw, bw, cw, dw;
  } cases[] = {
      {"left", 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0},
      {"left turned 90", 0, 0, 0, 0, 90, -2, 0, 0, 0, 0, 0, 0, 1},
      {"centred at 5", 5, 0, 1, 0, 0, 5, 5, 0, 2, -0.5, 0.5, 0, 0},
      {"right", 0, 0, 2, 0, 0, 0, 0, 0, 2, -1, 0, 0, 0},
      {"middle left", 0, 0, 0, 2, 0, 0, 0, -1, 1, 0, 1, 0, 0},
      {"top left", 0, 0, 0, 3, 0, 0, 0, -2, 0, 0, 1, 0, 0},
      {"middle left turned 90", 0, 0, 0, 2, 90, -1, 1, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    stage("ABCDE", c.x, c.y, 0, 2.0, c.horizontal, c.vertical);
    // Set in every pass, because the fake would otherwise still answer with the word of the case
    // before.
    import_upcall_fakes.rotation_word = c.degrees == 0 ? 0 : turned(c.degrees);
    staged_entity.ocs_angles[0] = c.degrees;
    const Box b = box(build());
    EXPECT_NEAR(b.xmin, c.xmin + c.aw * w, 1e-3) << c.what;
    EXPECT_NEAR(b.xmax, c.xmax + c.bw * w, 1e-3) << c.what;
    EXPECT_NEAR(b.ymin, c.ymin + c.cw * w, 1e-3) << c.what;
    EXPECT_NEAR(b.ymax, c.ymax + c.dw * w, 1e-3) << c.what;
  }
}

TEST_F(Texts, BlankEmptyAndFlatTextsAddNothingButUseUpANumber) {
  struct Case {
    const char* what;
    std::string text;
    double height;
  } cases[] = {{"empty", "", 1.0}, {"blank", "   ", 1.0}, {"no height", "T", 0.0}};
  drawing_marks.textsize = 0.0;  // no default height stands in
  for (const Case& c : cases) {
    const int32_t before = symbols();
    stage(c.text, 0, 0, 0, c.height);
    int32_t status = -1;
    EXPECT_EQ(build(status), 0) << c.what;
    EXPECT_EQ(status, 0) << c.what;
    // Giving a number back marks its record as removed but does not lower the highest number, so
    // the next text gets a new one.
    ASSERT_EQ(symbols(), before + 1) << c.what;
    EXPECT_EQ(record(symbols()).word(symbol_word::kCode), 0) << c.what << ": a removed record";
  }
  // A dropped text must not become the last entity, or a following attribute text would link to a
  // removed record.
  EXPECT_EQ(DXF.last_entity, 0);
  // A blank text with extended data is kept as one blank to carry it.
  stage(" ", 0, 0, 0, 1.0);
  // Flag 1 says that extended data follows, which is what keeps a blank text that would be dropped
  // otherwise.
  staged_entity.xdata_flags = 1;
  const int32_t n = build();
  ASSERT_NE(n, 0);
  EXPECT_EQ(text_of(n), " ");
}

TEST_F(Texts, NoSymbolNumberLeftGivesStatusOne) {
  // Leaves room for one symbol: the first text takes number 1 and the second finds none.
  XJLIMT.limit[kSymbol - 1] = 1;
  stage("A", 0, 0, 0, 1.0);
  build();
  stage("B", 0, 0, 0, 1.0);
  // Starts at 0, so that the 1 checked below must come from the builder.
  int32_t status = 0;
  EXPECT_EQ(build(status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(symbols(), 1);
}

TEST_F(Texts, AlignedTextsLinkTheirTwoPointsAndStayOutOfTrueType) {
  // Horizontal 5 is DXF's fit, which stretches a text between two points; the alignment point is
  // moved to x 9 to keep the two apart.
  stage("FIT", 1, 1, 0, 1.0, 5, 0);
  staged_text.alignment[0] = 9;
  const int32_t n = build();
  const SymbolRecord r = record(n);
  int32_t p1 = r.word(symbol_word::kPoint1), p2 = r.word(symbol_word::kPoint2);
  ASSERT_GT(p1, 0);
  ASSERT_GT(p2, 0);
  double x = 0, y = 0, z = 0;
  pnt_get(p2, x, y, z);
  EXPECT_EQ(x, 9.0);
  EXPECT_EQ(r.word(symbol_word::kTtfReference), -1);
  for (int32_t p : {p1, p2}) {
    // The user list of a point starts at the cell with the point's own number, and its first entry
    // has to be this text.
    int32_t value = 0, next = 0, cell = p;
    LPTBRK(cell, value, next);
    EXPECT_EQ(value, kSymbolIdBase + n) << "in the user list of point " << p;
  }
}

TEST_F(Texts, AttributeTextsAfterTheirBlockReferenceStoreMinusItsNumber) {
  const int32_t reference = test_symbol(kCodeInsert);
  // Puts the read in the state it has right after a block reference was built, which DXFIN_SYMBOL
  // checks before it links an attribute text.
  DXF.last_kind = kSymbol;
  DXF.last_entity = reference;
  stage("TAG1", 0, 0, 0, 1.0);
  staged_entity.xdata_flags = 8;
  const int32_t first = build();
  EXPECT_EQ(record(first).word(symbol_word::kPoint1), -reference);
  EXPECT_EQ(record(first).word(symbol_word::kPoint2), 0);
  stage("TAG2", 0, 2, 0, 1.0);
  // Flag 16 comes on top of 8 and puts -9999 in the second point word, where the first attribute
  // has 0.
  staged_entity.xdata_flags = 8 + 16;
  const int32_t second = build();
  EXPECT_EQ(record(second).word(symbol_word::kPoint1), -reference) << "the reference, not the first attribute";
  EXPECT_EQ(record(second).word(symbol_word::kPoint2), -9999);
  EXPECT_EQ(DXF.last_entity, reference);
  // A plain text after it is no attribute.
  stage("PLAIN", 0, 4, 0, 1.0);
  // The last entity is still the reference at this point, so the missing flag 8 alone keeps this
  // text unlinked.
  const int32_t plain = build();
  EXPECT_EQ(record(plain).word(symbol_word::kPoint1), 0);
  EXPECT_EQ(DXF.last_entity, plain);
}

TEST_F(Texts, AToleranceTextIsBuiltUnturned) {
  stage("0.05", 0, 0, 0, 1.0);
  // Leaves a text state turned by 90 degrees, which the builder has to replace with cosine 1 and
  // sine 0.
  XJCMS.cosine = 0;
  XJCMS.sine = 1;
  int32_t status = -1;
  DXFIN_TOLERANCE_TEXT(status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(symbols(), 1);
  EXPECT_EQ(text_of(1), "0.05");
  EXPECT_EQ(XJCMS.cosine, 1.0);
  EXPECT_EQ(XJCMS.sine, 0.0);
}

TEST_F(Texts, StringWidthsAreMeasuredInTheCurrentFont) {
  // No text is built in this case; staging only gives LOAD_FONTNAME a font to select.
  stage("X", 0, 0, 0, 1.0);
  int32_t load = 0, font = 0;
  LOAD_FONTNAME(load, font);
  put_cstring(1, "ABAB");
  DXFIN_GET_POTENTIAL_TEXT();
  // The counts take characters from the start of the string: 2 measures AB and 4 measures ABAB, so
  // the second width is twice the first. A width factor of 2 doubles it once more.
  int32_t two = 2, four = 4, code = -1;
  double half = 0, whole = 0, wide = 0, height = 2.0, one = 1.0, factor = 2.0;
  GET_STR_WIDTH(two, half, height, one, code);
  EXPECT_EQ(code, 0);
  GET_STR_WIDTH(four, whole, height, one, code);
  GET_STR_WIDTH(four, wide, height, factor, code);
  EXPECT_GT(half, 0.5);
  EXPECT_NEAR(whole, 2 * half, 1e-9);
  EXPECT_NEAR(wide, 2 * whole, 1e-9);
  // Measuring has made the import's current font the one set in the text state.
  EXPECT_EQ(XJCMS.font_number, font);
  EXPECT_EQ(import_text_style_font(), 0) << "only while measuring";
  // A stacked fraction reports its alignment.
  put_cstring(1, "1\x1b\\S1:1/2;");
  DXFIN_GET_POTENTIAL_TEXT();
  // Covers the whole string: the digit, the escape character and the eight characters from the
  // backslash to the semicolon.
  int32_t n = 10;
  GET_STR_WIDTH(n, whole, height, one, code);
  EXPECT_EQ(code, 2);
}

}  // namespace
