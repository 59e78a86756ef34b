// Mark-up texts: the text entity in the mark-up font.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "dwgread/entity_props.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "geometry/half_words.h"
#include "markup/markup_texts.h"
#include "markup/testing/markup_fixture.h"

namespace {


// Loads record n into the shared XJTEXT.rec, unpacks its text reference into a length and an
// offset, and has GETTEX fetch the characters into XJTMPC.stx. Only the first len characters of
// that buffer belong to this text.
std::string text_of(int32_t n) {
  GSTSTR(n);
  int32_t len = 0, off = 0;
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
  GETTEX(len, XJTEXT.rec.word(symbol_word::kTextPage), off);
  return std::string(XJTMPC.stx.ref().data(), size_t(len));
}

// Stages one text line as the mark-up code does.
void stage(const char* text, double x, double y, double height, int32_t justify = 0, double oblique = 0,
           double angle = 0) {
  // Cleared first so that no property staged for an earlier text carries over into this one.
  clear_staged_text();
  set_staged_text_points(x, y, 0, x, y, 0);
  set_staged_text_size(height, 1.0);
  set_staged_text_justify(justify, 0);
  staged_text.oblique = oblique;
  // The angle is in degrees, unlike the oblique, which is in radians. It is kept in staged_entity
  // rather than staged_text, so TearDown zeroes it separately.
  staged_entity.ocs_angles[0] = angle;
  set_staged_text_string(text);
}

class MarkupTextEntities : public MarkupTest {
 protected:
  void TearDown() override {
    staged_entity.ocs_angles[0] = 0;
    clear_staged_text();
    MarkupTest::TearDown();
  }
  static int32_t add() {
    // Starting both at -1 shows up a call that leaves an output unset, since neither a good status
    // nor a symbol number is negative.
    int32_t status = -1, symbol = -1;
    ADD_MARKUP_TEXT(status, symbol);
    EXPECT_EQ(status, 0);
    return symbol;
  }
};

TEST_F(MarkupTextEntities, TheFirstTextOfADrawingLoadsArialIntoTheNextFontSlotOnce) {
  // An empty table gives slot 1, three fonts give slot 4, and a full table reuses slot 1 with the
  // count unchanged.
  struct Case {
    int32_t fonts_before, slot, count_after;
  } cases[] = {{0, 1, 1}, {3, 4, 4}, {kMaxFonts, 1, kMaxFonts}};
  for (const Case& c : cases) {
    // Zero stands for "not loaded yet"; without this reset the later cases would keep the slot of
    // the first.
    SKETCH.markup_font = 0;
    XJCONT.font_count = c.fonts_before;
    // Otherwise the full-table case could pass on the TrueType kind that the first case left in
    // slot 1.
    for (int32_t i = 0; i < c.fonts_before; ++i) XJFONT.kind[i] = 0;
    LOAD_MARKUP_FONT();
    LOAD_MARKUP_FONT();  // the second text finds the font loaded
    EXPECT_EQ(SKETCH.markup_font, c.slot) << c.fonts_before;
    EXPECT_EQ(XJCONT.font_count, c.count_after) << c.fonts_before;
    EXPECT_EQ(XJFONT.name[c.slot - 1].str(), "ARIAL");
    EXPECT_EQ(XJFONT.ttf_face[c.slot - 1].str(), "ARIAL");
    EXPECT_EQ(XJFONT.kind[c.slot - 1], kFontKindTrueType);
    EXPECT_EQ(XJFONT.used[c.slot - 1], 1);
  }
  // A cleared drawing loads it again.
  reset_markup_session_values();
  EXPECT_EQ(SKETCH.markup_font, 0);
}

TEST_F(MarkupTextEntities, ATextEntityTakesTheStagedTextInTheMarkupFont) {
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  int32_t pen = 3;
  set_entity_pen(pen);
  set_entity_layer(layer);
  // With two fonts counted, the mark-up font takes slot 3, the number later unpacked from the
  // symbol's code.
  XJCONT.font_count = 2;
  LOAD_MARKUP_FONT();
  ASSERT_EQ(SKETCH.markup_font, 3);
  // An oblique of 0.2 radians: 1000 x its tangent, rounded.
  stage("Hello", 12.5, 7.0, 4.0, 1, 0.2, 90.0);
  int32_t n = add();
  ASSERT_EQ(n, 1);
  GSTSTR(n);
  const SymbolRecord& r = XJTEXT.rec;
  int32_t code = XJTEXT.rec.word(symbol_word::kCode), justify = 0, font = 0;
  BREAKF(code, justify, font);
  EXPECT_EQ(justify, 2) << "staged right-aligned (1) is the engine's code 2";
  EXPECT_EQ(font, 3);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize1), 4.0);
  EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize2), 1.0);
  // tan(0.2) is about 0.20271, so the stored word is 203.
  EXPECT_EQ(r.word(symbol_word::kKindWord), int32_t(std::lround(std::tan(0.2) * 1000.0)));
  EXPECT_NE(r.word(symbol_word::kRotation), 0) << "a quarter turn";
  int32_t word = r.word(symbol_word::kLayer);
  EXPECT_EQ(IGETLAY(word), layer);
  // text_of reloads the same record n, so r, a reference to the shared record, still describes
  // this text below.
  EXPECT_EQ(text_of(n), "Hello");
  EXPECT_LT(r.dbl(symbol_word::kExtents + 2), r.dbl(symbol_word::kExtents)) << "extents were set";
}

TEST_F(MarkupTextEntities, AnEmptyTextOrNoHeightMakesNothing) {
  drawing_marks.textsize = 0;  // no drawing default stands in for a missing height
  struct Case {
    const char* text;
    double height;
  } cases[] = {{"", 5.0}, {"text", 0.0}, {"text", 1e-21}};
  for (const Case& c : cases) {
    stage(c.text, 1, 1, c.height);
    EXPECT_EQ(add(), 0) << c.text << " " << c.height;
    // A refused text still uses up a symbol number, so the highest one is the record just given
    // up.
    int32_t n = XJCONT.highest[kSymbol - 1];
    GSTSTR(n);
    EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), 0) << "the number is marked removed";
  }
  stage("text", 1, 1, 1e-9);  // small but real
  // The three refused texts took numbers 1 to 3, so the first real one is 4.
  EXPECT_EQ(add(), 4);
}

}  // namespace
