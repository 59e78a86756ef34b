#include "text/text_state.h"

#include <gtest/gtest.h>

#include "database/fakes/clear_hooks_log.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/font_store.h"

namespace {

TEST(TextState, SymsetStoresThePropertiesAndDerivesTheSteps) {
  XJCMS = XjCmsBlock{};
  XJCMS.font_units = 22;
  int32_t font = 3, justification = 4;
  double cosine = 0.0, sine = 1.0, height = 4.2, width_factor = -2.0, obliquing = 0.25;
  SYMSET(font, justification, cosine, sine, height, width_factor, obliquing);
  EXPECT_EQ(XJCMS.font_number, 3);
  EXPECT_EQ(XJCMS.justification, 4);
  EXPECT_DOUBLE_EQ(XJCMS.height, 4.2);
  EXPECT_DOUBLE_EQ(XJCMS.obliquing, 0.25);
  EXPECT_DOUBLE_EQ(XJCMS.unit, 0.2);
  EXPECT_DOUBLE_EQ(XJCMS.y_step, 0.002);
  EXPECT_DOUBLE_EQ(XJCMS.x_step, -0.004) << "a negative width factor mirrors";
  EXPECT_EQ(XJCMS.not_rotated, 0);

  // A negative height keeps its sign in the y step only.
  double upside_down = -4.2;
  SYMSIZ(upside_down);
  EXPECT_DOUBLE_EQ(XJCMS.y_step, -0.002);
  EXPECT_DOUBLE_EQ(XJCMS.x_step, -0.004);
}

TEST(TextState, NearlyUnitCosineCountsAsNotRotated) {
  struct Case {
    double cosine;
    int32_t not_rotated;
  };
  for (const Case& c : {Case{1.0, 1}, Case{0.99995, 1}, Case{0.9998, 0}, Case{-1.0, 0}}) {
    double sine = 0.01, cosine = c.cosine;
    SYMAN1(sine, cosine);
    EXPECT_EQ(XJCMS.not_rotated, c.not_rotated) << c.cosine;
    EXPECT_DOUBLE_EQ(XJCMS.cosine, c.cosine);
    EXPECT_DOUBLE_EQ(XJCMS.sine, 0.01);
  }
}

TEST(TextState, JustificationSplitsIntoVerticalOffsetAndHorizontalPart) {
  XJCMS.height = 3.0;
  struct Case {
    int32_t code;
    double offset;
    int32_t horizontal;
  };
  for (const Case& c : {Case{0, 0.0, 0}, Case{2, 0.0, 2}, Case{4, 1.5, 1}, Case{5, 1.5, 2}, Case{8, 3.0, 2},
                        Case{12, 3.0, 0}, Case{-4, 0.0, -1}}) {
    double offset = -1.0;
    int32_t code = c.code;
    EXPECT_EQ(IRJ_CONV(code, offset), c.horizontal) << c.code;
    EXPECT_DOUBLE_EQ(offset, c.offset) << c.code;
  }
}

TEST(TextState, TheTextInitialisationStartsEverythingAfresh) {
  XJCMS.height = 9.0;
  XJCMS.font_number = 7;
  // A font filled by hand, as the test fonts are.
  start_font_store(3);
  XJCMS1.width(5) = 300;
  // A font that fills the stroke word written (the store clears the words
  // its fonts used, and a case before may have left it empty).
  XJCMS1.stroke_words = 11;
  XJCMS1.strokes[10] = 42;
  XJCMS1.char_count = 9;
  XJFONT.used[0] = XJFONT.used[119] = 1;
  reset_text_state();
  EXPECT_EQ(XJCMS.font_number, 0);
  EXPECT_EQ(XJCMS.justification, 0);
  EXPECT_DOUBLE_EQ(XJCMS.height, 3.5);
  EXPECT_DOUBLE_EQ(XJCMS.width_factor, 1.0);
  EXPECT_DOUBLE_EQ(XJCMS.cosine, 1.0);
  EXPECT_EQ(XJCMS.not_rotated, 1);
  EXPECT_EQ(XJCMS.font_units, 41);
  EXPECT_DOUBLE_EQ(XJCMS.unit, 0.25);
  EXPECT_DOUBLE_EQ(XJCMS.x_step, 0.0025);
  EXPECT_EQ(XJCMS1.width(5), 0);
  EXPECT_EQ(XJCMS1.strokes[10], 0);
  EXPECT_EQ(XJCMS1.char_count, 0);
  EXPECT_EQ(XJFONT.used[0], 0);
  EXPECT_EQ(XJFONT.used[119], 0);
}

TEST(TextState, ATextThatIsNotTrueTypeSuspendsTrueTypeDrawing) {
  // A text whose record says it never uses a TrueType face (reference -1)
  // is stroked with TrueType drawing suspended; one that may use a face
  // leaves the mode alone.
  clear_hooks_fake.calls.clear();
  XJTEXT.rec.word(symbol_word::kTtfReference) = -1;
  XJCMS.font_number = 3;
  XJCMS.height = 2.5;
  CHECK_SUSPEND_TTF();
  EXPECT_EQ(clear_hooks_fake.calls, std::vector<std::string>{"SUSPEND_TTF 1"});
  EXPECT_EQ(XJCMS.font_number, 3);
  EXPECT_DOUBLE_EQ(XJCMS.height, 2.5);
  clear_hooks_fake.calls.clear();
  XJTEXT.rec.word(symbol_word::kTtfReference) = 0;
  CHECK_SUSPEND_TTF();
  EXPECT_TRUE(clear_hooks_fake.calls.empty());
}

TEST(TextState, TheTrueTypeIniPathIsKeptInTheFontTable) {
  put_cstring(1, "/opt/vistrane/TTF.INI");
  set_ttf_ini_path();
  EXPECT_EQ(XJFONT.ttf_ini_path.str(), "/opt/vistrane/TTF.INI");
}

}  // namespace
