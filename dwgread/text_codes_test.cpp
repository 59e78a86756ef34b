/*
 * Checks the text decoding against literal byte strings, together with the escape parser, font
 * index and path copy. The fixture cases set global modes, version, code page or styles and then
 * decode, so the fixture restores that state on both sides of a case. The percent helpers and the
 * remaining functions are tested without it, some of them through string slot 1.
 */
#include "dwgread/text_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/text_fonts.h"
#include "runtime/string_slots.h"
#include "text/upcalls.h"

namespace {

// The decoding of one text under the modes, version, code page and style
// table that each case sets up; state back to its start afterwards.
class TextDecoding : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Version code 7 lets escapes be recognised (1 or more is needed) and keeps the byte 241 rule,
  // which wants exactly 5, out of the way.
  static void reset() {
    clear_text_modes();
    free_style_table();
    drawing_marks = DrawingMarks{};
    drawing_marks.version_code = 7;
    reader_read = ReaderReadState{};
    dxfin_settings = DxfInSettings{};
  }
  // Takes the text by value because decode_dwg_text rewrites its argument during the early passes.
  static std::string decode(std::string text, int32_t truetype = 0, const char* style = "STANDARD",
                            int32_t* gdt = nullptr) {
    std::string result;
    const int32_t mark = decode_dwg_text(text, result, style, truetype);
    if (gdt != nullptr) *gdt = mark;
    return result;
  }
  static void add_style(const char* name, int32_t kind) {
    TextStyle s;
    s.name = name;
    s.special_kind = kind;
    style_table.records.push_back(s);
  }
};

TEST_F(TextDecoding, PercentCodesAndUnicodeSequences) {
  struct Case {
    const char* in;
    std::string out;
  };
  // Literals such as "\xB0" "20" are split because a hex escape in C++ swallows all hex digits
  // that follow it.
  const Case cases[] = {
      {"%%065", "A"},
      {"%%300", "?"},
      {"%%%", "%"},
      {"a%%%b", "a%b"},
      {"%%d", "\xB0"},
      {"%%D20", "\xB0" "20"},
      {"%%p0.1", "\xB1" "0.1"},
      {"%%c5", "\xD8" "5"},
      {"%%Uunder%%U", "%%Uunder%%U"},
      {"%%Oover", "%%Oover"},
      {"end%%", "end"},
      {"%%7x", "?x"},
      {"\\U+2205", "\xD8"},
      {"\\U+00B0", "\\U+00B0"},
      {"\\u+00b0", "\\u+00b0"},
      {"\\U+22", "\\U+22"},
      {"^[x", "?x"},
      {"a\x1b" "b", "a?b"},
      {"^ x", "^x"},
      {"~A", "~A"},  // no symbol font: a tilde stays
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.in;
  int32_t gdt = 0;
  EXPECT_EQ(decode("\\U+2316A", 0, "STANDARD", &gdt), "\\U+2316A");
  EXPECT_EQ(gdt, 1);
  // gdt still holds 1 from the call before, so the 0 expected next proves that the flag is written
  // afresh.
  decode("\\U+2205", 0, "STANDARD", &gdt);
  EXPECT_EQ(gdt, 0);
}

TEST_F(TextDecoding, BytesOfTheOldCodesByFontAndVersion) {
  EXPECT_EQ(decode("\x80\x81"), "\xB0\xB1");
  EXPECT_EQ(decode("\x80\x81", 1), "\x80\x81");  // a TrueType face keeps them
  // Under the fixture's version 7 the byte stays; the next steps show that it takes version 5 and
  // read method 0 together to change it.
  EXPECT_EQ(decode("\xF1"), "\xF1");
  drawing_marks.version_code = 5;
  EXPECT_EQ(decode("\xF1"), "\xB1");
  reader_read.read_method = 1;
  EXPECT_EQ(decode("\xF1"), "\xF1");
  // Drawings before AC1003 know no Unicode sequences.
  drawing_marks.version_code = 0;
  EXPECT_EQ(decode("\\U+2205"), "\\U+2205");
}

TEST_F(TextDecoding, SymbolFontPairs) {
  text_modes.symbol_font = 1;
  EXPECT_EQ(decode("~A"), "\xE1");
  EXPECT_EQ(decode("~~"), "~");
  EXPECT_EQ(decode("~a"), "a");
  // The table gives 222, 250 and 238 for '1', 'P' and '3', which are 0xDE, 0xFA and 0xEE.
  EXPECT_EQ(decode("~1~P~3"), "\xDE\xFA\xEE");
}

TEST_F(TextDecoding, SpecialFontPairs) {
  text_modes.special_font = 1;
  EXPECT_EQ(decode("`!"), "(CTR'D.)");
  EXPECT_EQ(decode("``"), "`");
  EXPECT_EQ(decode("`(`)`*"), "(N.S.)(F.S.)(1-N.S.&1-F.S.)");
  // The 'z' has no pair, so its back quote vanishes and the letter remains.
  EXPECT_EQ(decode("`0`{`z"), "\xB0\xFBz");
  // A pair is not taken for the start of a percent code.
  EXPECT_EQ(decode("`%%d"), "\xA5%d");
}

TEST_F(TextDecoding, FullWidthCharactersOfAnExtendedFontStyle) {
  add_style("JAPANESE", kStyleExtendedFont);
  std::string digits;
  // Builds the ten full-width digits, lead byte 0x82 with trails 0x4F to 0x58. The style is then
  // asked for in lower case, so the lookup must ignore case for the folding to happen.
  for (int t = 0x4F; t <= 0x58; ++t) digits += std::string("\x82") + char(t);
  EXPECT_EQ(decode(digits, 0, "japanese"), "0123456789");
  // Runs through two passes: folding makes "%%d" of the pair, and normalising makes 0xB0 of that.
  EXPECT_EQ(decode("\x81\x8B" "5", 0, "JAPANESE"), "\xB0" "5");
  // Five pairs in a row: a capital, a small letter, a blank, plus-minus and diameter.
  EXPECT_EQ(decode("\x82\x60\x82\x81\x81\x40\x81\x7D\x83\xD3", 0, "JAPANESE"), "Aa \xB1\xD8");
  EXPECT_EQ(decode("\x81\xFF" "x", 0, "JAPANESE"), "?x");
  // Other lead bytes stay and their next byte is a character of its own.
  EXPECT_EQ(decode("\x84" "A\x82", 0, "JAPANESE"), "\x84" "A\x82");
  // Another style keeps the bytes.
  EXPECT_EQ(decode("\x82\x4F", 0, "STANDARD"), "\x82O");
}

TEST_F(TextDecoding, GreekCodePageAndLetterShift) {
  std::string text = "\xE1\xE2 ab \\U+0100";
  escape_code_page_text(text);
  EXPECT_EQ(text, "\\U+03B1\\U+03B2 ab \\U+0100");
  EXPECT_EQ(text_modes.greek, 1);
  greek_shift_letters(text);
  // The letters a and b move up by 128 to 0xE1 and 0xE2, while the letters inside the escapes
  // stay.
  EXPECT_EQ(text, "\\U+03B1\\U+03B2 \xE1\xE2 \\U+0100");
  // Plain ASCII and bytes below 256 leave Greek mode off.
  clear_text_modes();
  text = "A1 \xB0";
  escape_code_page_text(text);
  EXPECT_EQ(text, "A1 \xB0");
  EXPECT_EQ(text_modes.greek, 0);
  // In Greek mode micro and sharp s are Latin letters again.
  text_modes.greek = 1;
  EXPECT_EQ(decode("\xB5\xDF"), "mb");
}

TEST_F(TextDecoding, GreekTextIsCutWithoutSplittingAnEscape) {
  std::string text(600, '\xE1');
  escape_code_page_text(text);
  // 511 is a multiple of 7, so the expected size is the full 511, or 73 escapes.
  EXPECT_EQ(text.size(), 511u - 511u % 7u);
  EXPECT_EQ(text.substr(text.size() - 7), "\\U+03B1");
}

TEST_F(TextDecoding, CodePageConversionsOfTheDrawing) {
  std::string text = "\xC0" "b";
  drawing_marks.codepage = 29;
  convert_code_page_text(text, false);
  EXPECT_EQ(text, "\xC0" "b");  // UseCodePage off
  dxfin_settings.use_code_page = 1;
  convert_code_page_text(text, false);
  // 0xC0 less 16 is 0xB0; the 'b' lies below 0x80 and is not moved.
  EXPECT_EQ(text, "\xB0" "b");
  drawing_marks.codepage = 32;
  text = "\xE1" "b";
  convert_code_page_text(text, false);
  EXPECT_EQ(text, "\\U+03B1\xE2");
  // Clears the Greek mode that the previous conversion set. Escaping sets it again in the next
  // call, so greek_style alone is what keeps the 'b' unshifted.
  clear_text_modes();
  text = "\xE1" "b";
  convert_code_page_text(text, true);  // a Greek style keeps its letters
  EXPECT_EQ(text, "\\U+03B1" "b");
}

// A plain test is enough, because these two helpers work on their argument and read no shared
// modes.
TEST(PercentHelpers, MarkupTextCodes) {
  std::string text = "%%c10 %%d %%p %%C %%D";
  decode_percent_specials(text);
  EXPECT_EQ(text, "\xD8" "10 \xB0 \xB1 %%C %%D");
  // In turn: a valid number, one above 255, one with a single digit, and a two-digit one (48 is
  // '0').
  text = "%%065%%300%%1x %%48";
  decode_percent_numbers(text);
  EXPECT_EQ(text, "A%%300%%1x 0");
  text = "%%65";  // four characters from the first percent sign
  decode_percent_numbers(text);
  EXPECT_EQ(text, "A");
  text = "x%%6";
  decode_percent_numbers(text);
  EXPECT_EQ(text, "x%%6");
}

TEST(TextCodes, UnicodeSequencesOfExactlyFourHexDigits) {
  struct Case {
    const char* text;
    int32_t code;
  };
  const Case cases[] = {
      {"\\U+00B0", 176}, {"\\u+00b0", 176}, {"\\U+20AC and more", 8364}, {"\\U+00G0", 0}, {"\\U+00B", 0},
      {"\\U+0000", 0},   {"\\X+00B0", 0},   {"U+00B0x", 0},              {"\\U-00B0", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_unicode_escape(c.text), c.code) << c.text;
    // Sends the same text through the slot. A limit of 7 covers one whole escape, so longer text
    // gives the same code as the direct call.
    put_cstring(1, c.text);
    int32_t n = 7;
    EXPECT_EQ(unicode_char_code(n), c.code) << c.text;
  }
  // Only the first n characters of the slot count.
  put_cstring(1, "\\U+00B0");
  int32_t six = 6;
  EXPECT_EQ(unicode_char_code(six), 0);
}

TEST(TextCodes, TheFourteenKnownShxFonts) {
  EXPECT_EQ(shx_metrics_index("SIMPLEX"), 0);
  EXPECT_EQ(shx_metrics_index("romans.shx"), 4);
  EXPECT_EQ(shx_metrics_index("C:\\fonts\\IsoCP.SHX"), 10);
  EXPECT_EQ(shx_metrics_index("/usr/share/fonts/as_sym"), 13);
  // Trailing blanks are trimmed before the comparison.
  EXPECT_EQ(shx_metrics_index("GDT  "), 12);
  // The whole title must match; beginning with a known name is not enough.
  EXPECT_EQ(shx_metrics_index("SIMPLEX_UF"), -1);
  EXPECT_EQ(shx_metrics_index(""), -1);
  put_cstring(1, "txt");
  EXPECT_EQ(shx_font_index(), 1);
  put_cstring(1, "ARIAL");
  EXPECT_LT(shx_font_index(), 0);
}

TEST(TextCodes, ShortPathsAreThePathsThemselves) {
  // Eight bytes leave room for seven characters and the NUL, so the eight-character path below
  // loses its last letter.
  char buffer[8];
  get_short_path("/a/b.dwg", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/a/b.dw") << "cut to the buffer";
  get_short_path("/x", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/x");
  get_short_path(nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
