#include "dwgread/text_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/string_slots.h"
#include "text/upcalls.h"

namespace {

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
  EXPECT_EQ(shx_metrics_index("GDT  "), 12);
  EXPECT_EQ(shx_metrics_index("SIMPLEX_UF"), -1);
  EXPECT_EQ(shx_metrics_index(""), -1);
  put_cstring(1, "txt");
  EXPECT_EQ(shx_font_index(), 1);
  put_cstring(1, "ARIAL");
  EXPECT_LT(shx_font_index(), 0);
}

TEST(TextCodes, MarginsUntilTheMetricsTableExists) {
  int32_t font = 4, code = 'A', control = 9;
  double height = 2.0, factor = 1.5, left = -1, right = -1;
  stacked_text_offsets(font, code, height, factor, left, right);
  EXPECT_DOUBLE_EQ(left, 0.0);
  EXPECT_DOUBLE_EQ(right, 0.0);
  stacked_text_offsets(font, control, height, factor, left, right);
  EXPECT_DOUBLE_EQ(left, 0.0);
  EXPECT_DOUBLE_EQ(right, 0.2 * 2.0 * 1.5);
}

TEST(TextCodes, ShortPathsAreThePathsThemselves) {
  char buffer[8];
  get_short_path("/a/b.dwg", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/a/b.dw") << "cut to the buffer";
  get_short_path("/x", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/x");
  get_short_path(nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
