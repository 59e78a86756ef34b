/*
 * Checks how Unicode codes and stacked fractions in a text are recognised and measured, using a
 * faked text service and a font of equally wide characters. The fixture puts the fakes and the
 * global text state back before each test. Its helpers turn a plain string into the by-reference
 * arguments of the routines. The last test sets the stack state by hand and walks the width pass
 * along one text.
 */
#include "text/inline_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "database/font_table.h"
#include "text/fakes/text_services_fakes.h"
#include "text/testing/font_fixture.h"
#include "text/upcalls.h"

namespace {

class InlineCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_text_services() = FakeTextServices{};
    fake_text_services().unicode_codes = {{"\\U+00B0", 176}, {"\\u+00b0", 176}};
    TestFont font(3);
    for (int32_t c = 32; c < 127; ++c) font.glyph(c, 1200);  // every character 10 wide
    set_test_text_state();
    // XJFONT is global, so a font name assigned by one test would otherwise still be there for the
    // next.
    XJFONT = XjFontBlock{};
  }
  static int32_t code(const std::string& text, int32_t& length) {
    FixedText<256> t(text);
    int32_t n = static_cast<int32_t>(text.size());
    return IGET_UNICODE_ICHAR(t, n, length);
  }
  // Recognises a stack in text, whose "\" is at position 1.
  static int32_t stack(const std::string& text, StackMeasure& m) {
    FixedText<256> t(text);
    int32_t n = static_cast<int32_t>(text.size()), position = 1;
    return ISTART_INLINE_STACK(t, n, position, m);
  }
};

// Hexadecimal 00B0 is 11 * 16 = 176, which the faked reader lists for both spellings; \U+00G0 is
// not listed, so it comes back as a backslash of length 1.
TEST_F(InlineCodes, UnicodeCodesAreOneCharacterOfSevenPositions) {
  int32_t length = 0;
  EXPECT_EQ(code("\\U+00B0xyz", length), 176);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(fake_text_services().asked.back(), "\\U+00B0") << "seven characters go to the reader";
  EXPECT_EQ(code("\\u+00b0", length), 176);
  EXPECT_EQ(length, 7);
  // What the reader does not take is an ordinary backslash.
  EXPECT_EQ(code("\\U+00G0", length), '\\');
  EXPECT_EQ(length, 1);
  const size_t asked = fake_text_services().asked.size();
  EXPECT_EQ(code("\\U+00B", length), '\\');
  EXPECT_EQ(length, 1);
  EXPECT_EQ(code("\\", length), '\\');
  EXPECT_EQ(fake_text_services().asked.size(), asked) << "fewer than seven characters are not asked";
  // 0xE9 is 14 * 16 + 9 = 233; read as a signed char it would be -23.
  EXPECT_EQ(code("\xe9", length), 233) << "bytes are unsigned";
  EXPECT_EQ(code("", length), 0);
  EXPECT_EQ(length, 0);

  FixedText<256> t("A");
  int32_t n = 1;
  EXPECT_EQ(IGET_UNICODE_ITH(t, n, length), 'A' - 31);
  // An empty text has code 0 and so gives 0 - 31 = -31, while a negative n gives plain 0.
  n = 0;
  EXPECT_EQ(IGET_UNICODE_ITH(t, n, length), -31);
  n = -1;
  EXPECT_EQ(IGET_UNICODE_ITH(t, n, length), 0);
}

// Widths can be checked by counting characters: in \S1/22; the parts are 10 and 20 wide, so the
// numerator is centred at (20 - 10) / 2 = 5. With "^" both offsets stay 0 whatever the widths. The
// alignment expected is the prefix digit plus 1, or 1 without a prefix, and equal widths count as
// numerator wider.
TEST_F(InlineCodes, StacksAreRecognisedAndMeasured) {
  struct Case {
    const char* text;
    char separator;
    int32_t code_length, alignment;
    double width, numerator_offset, denominator_offset;
    int32_t numerator_wider;
  };
  const Case cases[] = {
      {"\\S1/2;", '/', 2, 1, 10, 0, 0, 1},
      {"\\S2:10^3;", '^', 4, 3, 20, 0, 0, 1},
      // Three characters after the digit: no alignment prefix, no separator.
      {"\\S1:2;", ' ', 2, 1, 30, 0, 0, 1},
      // The escaped slash belongs to the numerator (its "\" counted here).
      {"\\Sa\\/b/c;", '/', 2, 1, 40, 0, 15, 1},
      // An empty denominator at the very end of the text: the stack is the
      // numerator's width.
      {"\\S1/;", '/', 2, 1, 10, 0, 5, 1},
      {"\\S0:1/;", '/', 4, 1, 10, 0, 5, 1},
      {"\\S1/22;", '/', 2, 1, 20, 5, 0, 0},
      // Only the first separator counts; the stack runs to the end without ";".
      {"\\S1/2/3", '/', 2, 1, 30, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StackMeasure m;
    // Cleared so that the value checked below comes from this case and not from the one before.
    stacking_alignment_word() = 0;
    ASSERT_EQ(stack(c.text, m), 1);
    EXPECT_EQ(m.separator, c.separator);
    EXPECT_EQ(m.code_length, c.code_length);
    EXPECT_EQ(stacking_alignment_word(), c.alignment);
    EXPECT_DOUBLE_EQ(m.width, c.width);
    EXPECT_DOUBLE_EQ(m.numerator_offset, c.numerator_offset);
    EXPECT_DOUBLE_EQ(m.denominator_offset, c.denominator_offset);
    EXPECT_EQ(XJCMS.numerator_wider, c.numerator_wider);
    EXPECT_DOUBLE_EQ(m.bar_start, 0.0);
    EXPECT_DOUBLE_EQ(m.bar_end, c.width);
  }
}

TEST_F(InlineCodes, StacksThatAreNotRecognised) {
  StackMeasure m;
  // A marker value: finding it unchanged at the end shows that a refused text leaves the alignment
  // word alone.
  stacking_alignment_word() = 7;
  EXPECT_EQ(stack("\\S1/", m), 0) << "fewer than five characters after the backslash";
  EXPECT_EQ(stack("\\T1/2;", m), 0);
  XJCMS.stack_mode = 1;
  EXPECT_EQ(stack("\\S1/2;", m), 0) << "no stack inside a denominator";
  EXPECT_EQ(stacking_alignment_word(), 7);
  EXPECT_EQ(m.code_length, 0);
  EXPECT_EQ(m.separator, ' ');
}

// The margins shorten only the bar, which runs from 1 to 20 - 2 = 18; the width stays 20 and the
// denominator is still centred on it, (20 - 10) / 2 = 5.
TEST_F(InlineCodes, KnownShxFontsTakeTheCharacterMarginsOff) {
  XJFONT.name[0].assign("ROMANS");
  XJCMS.font_number = 1;
  fake_text_services().shx_fonts = {{"ROMANS", 4}};
  fake_text_services().shx_left = 1.0;
  fake_text_services().shx_right = 2.0;
  StackMeasure m;
  ASSERT_EQ(stack("\\S11/2;", m), 1);
  EXPECT_DOUBLE_EQ(m.width, 20.0);
  EXPECT_DOUBLE_EQ(m.bar_start, 1.0);
  EXPECT_DOUBLE_EQ(m.bar_end, 18.0);
  EXPECT_DOUBLE_EQ(m.denominator_offset, 5.0);
}

// The calls share XJCMS and must run in text order: the flag set at position 2 makes the slash at
// 3 a character instead of the separator, and the separator at 5 takes the mode from 2 to 1 before
// the ";" at 7 brings it to 0.
TEST_F(InlineCodes, TheWidthPassConsumesSeparatorsAndTheNarrowerPart) {
  FixedText<256> t("1\\/2/3;^ x");
  int32_t n = 10;
  XJCMS.numerator_wider = 0;
  XJCMS.stack_mode = 2;
  int32_t p = 1;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1) << "the narrower numerator";
  p = 2;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1) << "the backslash of an escaped slash";
  EXPECT_EQ(XJCMS.escaped_slash, 1);
  p = 3;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1) << "the escaped slash is a numerator character";
  EXPECT_EQ(XJCMS.escaped_slash, 0);
  EXPECT_EQ(XJCMS.in_denominator, 0);
  p = 5;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1) << "the separator";
  EXPECT_EQ(XJCMS.stack_mode, 1);
  EXPECT_EQ(XJCMS.in_denominator, 1);
  p = 6;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 0) << "the wider denominator is measured";
  p = 7;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1);
  EXPECT_EQ(XJCMS.stack_mode, 0);
  EXPECT_EQ(XJCMS.in_denominator, 0);
  p = 8;
  EXPECT_EQ(INLINE_STACK_CHAR(t, n, p), 1) << "a caret separates";
  EXPECT_EQ(p, 9) << "and moves onto the blank after it";
}

}  // namespace
