#include "text/text_widths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "database/entity_records.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "text/fakes/text_services_fakes.h"
#include "text/inline_codes.h"
#include "text/testing/font_fixture.h"
#include "text/text_layout.h"

namespace {

class TextWidths : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_text_services() = FakeTextServices{};
    fake_text_services().unicode_codes = {{"\\U+0042", 66}};
    XJFONT = XjFontBlock{};
    set_test_text_state();
  }
  // Measures text; the width, with the height in height_.
  double measure(const std::string& text, int32_t prefer_stroke = 1) {
    FixedText<300> t(text);
    int32_t n = static_cast<int32_t>(text.size());
    double width = -1.0;
    SYMWID(t, n, width, height_, prefer_stroke);
    return width;
  }
  double height_ = 0.0;
};

// An indexed font with "A" 1200 and "B" 1400 (advances 10 and 12 at x step
// 0.01), the digits, "x", "y" and the blank 1200, and "C" not defined.
void ab_font() {
  TestFont font(3);
  font.glyph('A', 1200).glyph('B', 1400).glyph('x', 1200).glyph('y', 1200).glyph(' ', 1200).glyph('/', 1200);
  font.glyph('C', 0);
  for (int32_t c = '0'; c <= '9'; ++c) font.glyph(c, 1200);
}

TEST_F(TextWidths, WidthsAndCharacterEnds) {
  ab_font();
  EXPECT_DOUBLE_EQ(measure("AB"), 22.0);
  EXPECT_DOUBLE_EQ(height_, 40.0);
  EXPECT_DOUBLE_EQ(XJPRTW.char_end(1), 10.0);
  EXPECT_DOUBLE_EQ(XJPRTW.char_end(2), 22.0);
  EXPECT_EQ(XJPRTW.last_char, 2);
  EXPECT_DOUBLE_EQ(XJPRTW.end_x, 22.0);

  // Mirrored: the width and the end run to the left.
  set_test_text_state(-1.0);
  EXPECT_DOUBLE_EQ(measure("AB"), -22.0);
  EXPECT_DOUBLE_EQ(XJPRTW.end_x, -22.0);

  set_test_text_state();
  EXPECT_DOUBLE_EQ(measure("%%UAB%%U"), 22.0) << "codes have no width";
  EXPECT_DOUBLE_EQ(measure("A\\U+0042"), 22.0);
  EXPECT_EQ(XJPRTW.last_char, 2);
  // An undefined character advances one height times the width factor.
  set_test_text_state(2.0);
  EXPECT_DOUBLE_EQ(measure("C"), 80.0);
  // Nothing to measure.
  EXPECT_DOUBLE_EQ(measure(""), 0.0);
  EXPECT_DOUBLE_EQ(XJPRTW.end_x, 0.0);
  // A NUL ends the string.
  EXPECT_DOUBLE_EQ(measure(std::string("A\0B", 3)), 20.0);
}

// A text without over- or underline codes skips their removal; it must
// measure bit for bit as the same text does with codes that the removal takes
// out: width, height and the layout record's character ends.
TEST_F(TextWidths, TextsWithoutCodesMeasureAsTheSameTextsWithCodes) {
  ab_font();
  const std::string esc(1, kCodeCharacter);
  struct Case {
    std::string plain;
    double width_factor;
  };
  const Case cases[] = {
      {"T123", 1.0},           {"A", 1.0},          {"AB", 1.0},        {"AB  ", 1.0},
      {"  AB", -1.0},          {"ABC", 2.0},        {"A\\U+0042B", 1.0}, {"x" + esc + "\\S11/2;y", 1.0},
      {"1/" + esc + "D2" + esc, 1.0}, {std::string("A\0B", 3), 1.0}, {"", 1.0},
  };
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const Case& c : cases) {
    const std::string coded[] = {"%%o" + c.plain, c.plain + "%%U", "%%u" + c.plain + "%%O%%u"};
    for (const std::string& with_codes : coded) {
      set_test_text_state(c.width_factor);
      const double coded_width = measure(with_codes);
      const double coded_height = height_;
      XjPrtwBlock coded_layout = XJPRTW;
      XJPRTW = XjPrtwBlock{};
      set_test_text_state(c.width_factor);
      const double plain_width = measure(c.plain);
      SCOPED_TRACE("'" + c.plain + "' against '" + with_codes + "'");
      EXPECT_EQ(bits(plain_width), bits(coded_width));
      EXPECT_EQ(bits(height_), bits(coded_height));
      EXPECT_EQ(bits(XJPRTW.end_x), bits(coded_layout.end_x));
      EXPECT_EQ(XJPRTW.last_char, coded_layout.last_char);
      for (int32_t i = 1; i <= XJPRTW.last_char; ++i)
        EXPECT_EQ(bits(XJPRTW.char_end(i)), bits(coded_layout.char_end(i))) << "character " << i;
    }
  }
}

// Only the first n characters are measured, whatever follows them in the
// buffer: more characters, a code, a field's start or an escape cut short.
TEST_F(TextWidths, OnlyTheCharactersCountedAreMeasured) {
  ab_font();
  fake_text_services().field_value = "ABABAB";  // a field's value, were one taken
  struct Case {
    std::string buffer;
    int32_t n;
  };
  const Case cases[] = {{"ABAB", 2}, {"AB%%UA", 2}, {"$$:date", 2}, {"A\\U+0042", 1}, {"AB", 0}, {"xy%%o", 3}};
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.buffer + "' to " + std::to_string(c.n));
    const double exact = measure(c.buffer.substr(0, static_cast<size_t>(c.n)));
    const double exact_end = XJPRTW.end_x;
    FixedText<300> t(c.buffer);
    int32_t n = c.n, prefer_stroke = 1;
    double width = -1.0;
    SYMWID(t, n, width, height_, prefer_stroke);
    EXPECT_EQ(bits(width), bits(exact));
    EXPECT_EQ(bits(XJPRTW.end_x), bits(exact_end));
  }
}

// A text of plain characters is measured in one pass over its bytes unless
// undefined characters are to be reported; both ways must give the same
// widths and character ends, bit for bit, in each kind of font.
TEST_F(TextWidths, PlainTextsMeasureAlikeWhetherUndefinedCharactersAreReportedOrNot) {
  const std::string plain[] = {"T123", "AB", "A B ", "ACA", "Z", "\x96\x9f\xc8_", "a~\x7f", std::string("AB\0A", 4), "/;^"};
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  struct FontCase {
    const char* name;
    void (*load)();
  };
  const FontCase fonts[] = {
      {"indexed", [] { ab_font(); }},
      {"96 characters", [] { TestFont(0, 96).glyph('_', 900).glyph('A', 1200).glyph('1', 1100); }},
      {"128 characters", [] { TestFont(0, 128).glyph('_', 900).glyph(150, 1500).glyph('a', 1000).glyph('~', 1300); }},
  };
  for (const FontCase& font : fonts) {
    for (double factor : {1.0, -0.5}) {
      for (const std::string& text : plain) {
        SCOPED_TRACE(std::string(font.name) + " font, width factor " + std::to_string(factor) + ", '" + text + "'");
        set_test_text_state(factor);
        font.load();
        XJCMS.report_undefined = 1;
        const double reported_width = measure(text);
        XjPrtwBlock reported = XJPRTW;
        XJPRTW = XjPrtwBlock{};
        XJCMS.report_undefined = 0;
        EXPECT_EQ(bits(measure(text)), bits(reported_width));
        EXPECT_EQ(XJPRTW.last_char, reported.last_char);
        EXPECT_EQ(bits(XJPRTW.end_x), bits(reported.end_x));
        for (int32_t i = 1; i <= XJPRTW.last_char; ++i)
          EXPECT_EQ(bits(XJPRTW.char_end(i)), bits(reported.char_end(i))) << "character " << i;
      }
    }
  }
}

TEST_F(TextWidths, StacksAndRuns) {
  ab_font();
  const std::string esc(1, kCodeCharacter);
  EXPECT_DOUBLE_EQ(measure("x" + esc + "\\S11/2;y"), 40.0) << "x, the wider part 11, y";
  EXPECT_NEAR(height_, 2.333 * 40.0, 1e-4);
  EXPECT_EQ(stacking_alignment_word(), 1);
  // A stack with an empty denominator that ends the text is as wide as its
  // numerator.
  for (const char* stack : {"\\S1/;", "\\S0:1/;"}) {
    EXPECT_DOUBLE_EQ(measure("x" + esc + stack), 20.0) << "x and the numerator 1 of " << stack;
    EXPECT_NEAR(height_, 2.333 * 40.0, 1e-4) << stack;
  }
  // The next string starts outside any stack, with the word reset.
  EXPECT_DOUBLE_EQ(measure("AB"), 22.0);
  EXPECT_EQ(stacking_alignment_word(), 0);
  EXPECT_DOUBLE_EQ(height_, 40.0);
  // A raised run is measured at the full height; a lowered run after a slash
  // moves back half a height.
  EXPECT_DOUBLE_EQ(measure(esc + "U12" + esc), 20.0);
  EXPECT_DOUBLE_EQ(measure("1/" + esc + "D2" + esc), 30.0 - 20.0);
  EXPECT_DOUBLE_EQ(measure("1\\/" + esc + "D2" + esc), 30.0) << "not after an escaped slash";
  // An escape at the very end reads nothing past the text.
  EXPECT_DOUBLE_EQ(measure("1" + esc), 10.0);
}

TEST_F(TextWidths, KindZeroFontsStandInWithTheUnderscore) {
  TestFont small(0, 96);
  small.glyph('_', 900).glyph('A', 1200);
  EXPECT_DOUBLE_EQ(measure("\xc8"), 7.0) << "code 200 measures as _";
  EXPECT_DOUBLE_EQ(measure("\x80"), 7.0) << "codes beyond 96 characters too";
  TestFont wide(0, 128);
  wide.glyph('_', 900).glyph(150, 1500);
  EXPECT_DOUBLE_EQ(measure("\x96"), 13.0);
  EXPECT_DOUBLE_EQ(measure("\x9f"), 0.0) << "code 159 has no width";
  EXPECT_DOUBLE_EQ(measure("\xc8"), 7.0);
}

TEST_F(TextWidths, UnmeasurableCharactersAreReportedOnRequest) {
  TestFont font(3);
  font.glyph('A', 1200);
  XJTMP1.error_text.ref().fill_blank();
  EXPECT_DOUBLE_EQ(measure("AZ"), 10.0);
  EXPECT_EQ(XJTMP1.error_text.str(), "") << "silent unless the report flag is set";
  XJCMS.report_undefined = 1;
  EXPECT_DOUBLE_EQ(measure("AZ"), 10.0);
  EXPECT_NE(XJTMP1.error_text.str().find("Undefined shape"), std::string::npos) << XJTMP1.error_text.str();
  EXPECT_NE(XJTMP1.error_text.str().find("90"), std::string::npos);
  XJCMS.report_undefined = 0;
}

TEST_F(TextWidths, FieldExpressionsAreMeasuredByTheirValue) {
  ab_font();
  fake_text_services().field_value = "A";
  EXPECT_DOUBLE_EQ(measure("$$:date"), 10.0);
  EXPECT_EQ(XJPRTW.last_char, 1);
  // A value shorter or longer than the expression measures as the value
  // typed, with nothing of the expression left behind it.
  for (const std::string value : {"AB", "A B", "ABABABABAB AB", "1/2"}) {
    fake_text_services().field_value = value;
    const double typed = measure(value);
    const int32_t typed_chars = XJPRTW.last_char;
    for (const std::string expression : {"$$:d", "$$:a rather longer expression"}) {
      EXPECT_EQ(measure(expression), typed) << expression << " of value " << value;
      EXPECT_EQ(XJPRTW.last_char, typed_chars) << expression << " of value " << value;
    }
  }
}

TEST_F(TextWidths, TrueTypeMeasuringOnlyWhenTheFaceDrawsTheText) {
  ab_font();
  fake_text_services().use_ttf = 1;
  fake_text_services().ttf_width = 50.0;
  // A record whose TrueType reference is negative keeps its text in the
  // stroke font; with reference 0 the face measures it.
  XJTEXT.rec.word(symbol_word::kTtfReference) = -1;
  EXPECT_DOUBLE_EQ(measure("AB", 0), 22.0);
  XJTEXT.rec.word(symbol_word::kTtfReference) = 0;
  EXPECT_DOUBLE_EQ(measure("AB", 0), 50.0);
  fake_text_services().use_ttf = 0;
  EXPECT_DOUBLE_EQ(measure("AB", 0), 22.0);
  FixedText<8> t("AB");
  int32_t n = 2;
  double width = 0.0, height = 0.0;
  set_test_text_state(-1.0);
  SYMWID_TTF(t, n, width, height);
  EXPECT_DOUBLE_EQ(width, -50.0);
  EXPECT_DOUBLE_EQ(height, 40.0);
}

TEST_F(TextWidths, SingleCharactersAndTheStartOffset) {
  TestFont font(3);
  font.glyph('A', 1200, 50, -30).glyph('B', 0);
  FixedText<8> a("AB"), b("B"), u("\\U+0042");
  fake_text_services().unicode_codes = {{"\\U+0042", 66}};
  int32_t n = 2, length = 0;
  double width = 0.0;
  SYMWD1(a, n, width, length);
  EXPECT_DOUBLE_EQ(width, 10.0);
  EXPECT_EQ(length, 1);
  n = 7;
  SYMWD1(u, n, width, length);
  EXPECT_DOUBLE_EQ(width, 40.0) << "B is not defined: one height";
  EXPECT_EQ(length, 7);

  int32_t k = 'A' - 31, x = 0, y = 0;
  SYMRF1(k, x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, -30);
  k = 'B' - 31;
  SYMRF1(k, x, y);
  EXPECT_EQ(x, 0) << "an undefined character has no offsets";

  double sx = 0.0, sy = 0.0;
  n = 2;
  SYMSTA(a, n, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 1.5);
  EXPECT_DOUBLE_EQ(sy, 0.7);
  n = 0;
  SYMSTA(a, n, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 0.0);
}

TEST_F(TextWidths, TheTextTransformObliquesThenTurns) {
  set_test_text_state(1.0, 0.2);
  double x = 1.0, y = 1.0;
  SYMTRA(x, y, x, y);
  EXPECT_DOUBLE_EQ(x, 1.2);
  EXPECT_DOUBLE_EQ(y, 1.0);
  set_test_text_state(1.0, 0.0, 0.0, 1.0);
  double u = 1.0, v = 0.0, ou = 0.0, ov = 0.0;
  SYMTRA(u, v, ou, ov);
  EXPECT_DOUBLE_EQ(ou, 0.0);
  EXPECT_DOUBLE_EQ(ov, 1.0);
}

TEST_F(TextWidths, PlanRotation) {
  XJGROT.ROTANG = 90.0;
  double angle = 0.0;
  GROTAN(angle);
  EXPECT_DOUBLE_EQ(angle, 90.0);
  XJGROT = XjGrotBlock{};
}

}  // namespace
