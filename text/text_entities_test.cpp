/*
 * Checks the symbol kind queries on bare code words, then the property, character and width
 * queries on records written to real stores. The fixture's store_text builds a record in XJTEXT
 * and stores it, and the queries read it back by number. Characters come from the display fake,
 * while their count comes from the record's text reference, so a test has to keep the two in step.
 * The last test loads a real font file to check measured widths.
 */
#include "text/text_entities.h"

#include <gtest/gtest.h>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/display_fakes_text.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/font_store.h"
#include "text/text_layout.h"
#include "text/text_state.h"
#include "text/text_widths.h"

namespace {

TEST(TextEntities, TheCodeWordTellsTheKindOfSymbol) {
  struct Case {
    int32_t code, text, refsym, bitmap, pdf, type;
  };
  // 989 and 1000 sit just outside the non-text band, -990 and 999 on its edges. 996 and the two
  // edges belong to no known kind: they are not texts, yet their type is 1.
  const Case cases[] = {
      {65537, 1, 0, 0, 0, 1}, {12, 1, 0, 0, 0, 1},   {-3 * 65536, 1, 0, 0, 0, 1}, {998, 0, 1, 0, 0, 2},
      {-998, 0, 1, 0, 0, 2},  {994, 0, 0, 1, 0, 4},  {-994, 0, 0, 1, 0, 4},      {995, 0, 0, 0, 1, 8},
      {-995, 0, 0, 0, 1, 8},  {996, 0, 0, 0, 0, 1},  {-990, 0, 0, 0, 0, 1},      {999, 0, 0, 0, 0, 1},
      {1000, 1, 0, 0, 0, 1},  {989, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    XJTEXT.rec.word(symbol_word::kCode) = c.code;
    EXPECT_EQ(IS_TEXT(), c.text) << c.code;
    EXPECT_EQ(IS_REFSYM(), c.refsym) << c.code;
    EXPECT_EQ(IS_BITMAP(), c.bitmap) << c.code;
    EXPECT_EQ(IS_PDF(), c.pdf) << c.code;
    EXPECT_EQ(INQ_SYMTYP(), c.type) << c.code;
  }
}

// Gives each test new stores, zeroed counters and an empty record buffer, so that no symbol number
// or buffered record carries over.
class TextRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    create_database_stores();
    XJCONT = XjContBlock{};
    XJTEXT = XjTextBlock{};
  }
  void TearDown() override { free_database_stores(); }

  // Stores a text as symbol n.
  void store_text(int32_t n, int32_t code, double width_factor) {
    XJTEXT.rec = SymbolRecord{};
    SymbolRecord& r = XJTEXT.rec;
    r.word(symbol_word::kCode) = code;
    // A quarter turn, so that the values read back differ from the cosine 1 and sine 0 that
    // SYM_PROPS starts with.
    double cosine = 0.0, sine = 1.0;
    PCOSSI(r.word(symbol_word::kRotation), cosine, sine);
    r.word(symbol_word::kKindWord) = 250;
    r.set_dbl(symbol_word::kSize1, 2.5);
    r.set_dbl(symbol_word::kSize2, width_factor);
    r.word(symbol_word::kTextPage) = 1;
    // The 5 is the length that SYMSTR reports; a test with a string of another length replaces
    // this word and stores the record again.
    r.word(symbol_word::kTextRef) = 0 * 256 + 5;
    PSTSTR(n);
    // SYMSTR rejects numbers above this mark. It is set to n, not raised to it, so texts are
    // stored in ascending order.
    XJCONT.highest[kSymbol - 1] = n;
  }
};

TEST_F(TextRecords, PropertiesComeFromTheRecord) {
  // The code is -196601: its high half is -3, read as font 3, and its low four bits are 7, the
  // justification.
  store_text(1, -3 * 65536 + 7, 0.8);
  int32_t n = 1, font = 0, justification = 0;
  double height = 0, width_factor = 0, obliquing = 0, cosine = 0, sine = 0;
  SYM_PROPS(n, height, width_factor, obliquing, cosine, sine, font, justification);
  EXPECT_DOUBLE_EQ(height, 2.5);
  EXPECT_DOUBLE_EQ(width_factor, 0.8);
  EXPECT_DOUBLE_EQ(obliquing, 0.25);
  EXPECT_DOUBLE_EQ(cosine, 0.0);
  EXPECT_DOUBLE_EQ(sine, 1.0);
  EXPECT_EQ(font, 3);
  EXPECT_EQ(justification, 7);
  EXPECT_DOUBLE_EQ(SYM_HEIGHT(n), 2.5);

  // High half 0 is font 1; a width factor of 0 reads, and is put in the buffer, as 1.
  store_text(2, 1, 0.0);
  n = 2;
  SYM_PROPS(n, height, width_factor, obliquing, cosine, sine, font, justification);
  EXPECT_EQ(font, 1);
  EXPECT_EQ(justification, 1);
  EXPECT_DOUBLE_EQ(width_factor, 1.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 1.0);
  // Loading text 1 overwrites the corrected buffer, so the 0 checked below can only come from the
  // store.
  GSTSTR(n = 1);
  n = 2;
  GSTSTR(n);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 0.0) << "the record itself is not stored";

  // An empty record gives only height 0, cosine 1 and sine 0.
  store_text(3, 0, 0.5);
  n = 3;
  // 99 is a marker: it survives only if SYM_PROPS returns before setting the font.
  font = justification = 99;
  SYM_PROPS(n, height, width_factor, obliquing, cosine, sine, font, justification);
  EXPECT_DOUBLE_EQ(height, 0.0);
  EXPECT_DOUBLE_EQ(cosine, 1.0);
  EXPECT_DOUBLE_EQ(sine, 0.0);
  EXPECT_EQ(font, 99);
}

TEST_F(TextRecords, SetterWriteIntoTheBuffer) {
  double h = 7.5, w = 0.6;
  SET_SYM_HEIGHT(h);
  SET_SYM_WDSCAL(w);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), 7.5);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 0.6);
}

TEST_F(TextRecords, SymstrGivesTheCharactersOrAnError) {
  store_text(1, 65537, 1.0);
  display_text_fake.symbol_string = "HELLO";
  int32_t n = 1, length = -1, error = -1;
  SYMSTR(n, length, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(XJTMPC.stx.str(), "HELLO");

  // Only text 1 is stored, so 2 is above the highest symbol and fails before a record is read.
  n = 2;
  SYMSTR(n, length, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(length, 0);

  // Now 2 is within range, and the error comes from the code word 0 instead.
  store_text(2, 0, 1.0);
  SYMSTR(n, length, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(length, 0);
}

TEST_F(TextRecords, SymbolFramesByOption) {
  store_text(1, kCodeInsert, 1.0);
  // A nonzero angle gives the symbol a frame of its own; without it VTSYM would leave the flag at
  // 0 whatever the option, and the loop below would prove nothing.
  XJTEXT.rec.set_dbl(symbol_word::kAngles, 30.0);
  int32_t n = 1;
  PSTSTR(n);
  XJLOCA.symbol_in_use = 0;
  for (int32_t option : {2, 1, -1}) {
    VTSYM(n, option);
    EXPECT_EQ(XJLOCA.symbol_in_use, 0) << "a block reference keeps its frame with option " << option;
  }
  int32_t any = 9;
  VTSYM(n, any);
  EXPECT_EQ(XJLOCA.symbol_in_use, 1) << "option 9 frames a block reference too";
  // Cleared by hand, so that the 1 expected next must come from the call for the text and not from
  // the option 9 call.
  XJLOCA.symbol_in_use = 0;
  XJTEXT.rec.word(symbol_word::kCode) = 65537;
  PSTSTR(n);
  int32_t text = 1;
  VTSYM(n, text);
  EXPECT_EQ(XJLOCA.symbol_in_use, 1);
  // A frame of all zeros is no frame.
  XJTEXT.rec.set_dbl(symbol_word::kAngles, 0.0);
  PSTSTR(n);
  VTSYM(n, text);
  EXPECT_EQ(XJLOCA.symbol_in_use, 0);
}

TEST_F(TextRecords, TextWidthQueryMeasuresInTheTextsFont) {
  XJPAWD = XjPawdBlock{};
  XJPAWD.program_dir.assign(std::string(VT_FONT_DIR) + "/");
  // The extra 1 counts the slash appended to the directory above.
  XJPAWD.program_dir_len = static_cast<int32_t>(std::string(VT_FONT_DIR).size()) + 1;
  XJFONT = XjFontBlock{};
  XJCONT.font_count = 1;
  XJFONT.name[0].assign("SIMPLEX_UF");
  XJFONT.real_name[0].assign("SIMPLEX_UF");
  reset_text_state();
  store_text(1, 65536, 2.0);  // font 1, height 2.5, width factor 2, turned 90 degrees
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 7.0);
  // Two characters, to match "AB"; store_text had set 5.
  XJTEXT.rec.word(symbol_word::kTextRef) = 2;
  int32_t n = 1;
  PSTSTR(n);
  display_text_fake.symbol_string = "AB";
  double width = 0, height = 0, x = 0, y = 0, z = 0;
  XJSYWD(n, width, height, x, y, z);
  // Shows that the font was really loaded: the expected width takes 200 off each entry, and an
  // empty font store would hold 0.
  ASSERT_GT(XJCMS1.width('A' - 31), 200);
  const double expected = (XJCMS1.width('A' - 31) - 200 + XJCMS1.width('B' - 31) - 200) * XJCMS.x_step;
  EXPECT_DOUBLE_EQ(width, expected);
  // Width factor 2 and height 2.5 make this 0.05 / (N - 1), with N taken from the loaded font.
  EXPECT_NEAR(XJCMS.x_step, 2.0 * 0.01 * 2.5 / (XJCMS.font_units - 1), 1e-15);
  EXPECT_DOUBLE_EQ(height, 2.5);
  EXPECT_DOUBLE_EQ(x, 7.0);
  EXPECT_DOUBLE_EQ(XJCMS.sine, 1.0) << "the text state stays as the text needs it";
  EXPECT_EQ(XJPRTW.last_char, 2);
  // Clears the font directory so that later tests do not see it.
  XJPAWD = XjPawdBlock{};
}

}  // namespace
