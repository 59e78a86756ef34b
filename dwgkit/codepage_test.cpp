/*
 * Checks the page numbers and names, the maps to Unicode and the encoding of UTF-8 and UTF-16 text
 * against literal values. Pages 30 and 32 exercise the single-byte tables and page 38 the
 * double-byte converters, so the C library's iconv must know all three.
 */
#include "dwgkit/codepage.h"

#include <gtest/gtest.h>

namespace dwgkit {
namespace {

TEST(Codepage, NumbersFollowTheDwgNumbering) {
  struct Case {
    const char* name;
    int32_t number;
  } cases[] = {{"ANSI_1252", 30}, {"ansi_1251", 29}, {"ANSI_1253", 32}, {"ANSI_932", 38},
               {"DOS437", 11},    {"ANSI_1258", 44}, {"BIG5", 24},      {"NOT_A_PAGE", -1}};
  for (const Case& c : cases) EXPECT_EQ(codepage_number(c.name), c.number) << c.name;
  EXPECT_EQ(codepage_name(32), "ANSI_1253");
  // 99 is past the last number, 44, so the range check answers with an empty view.
  EXPECT_EQ(codepage_name(99), "");
}

TEST(Codepage, CharacterMapOfGreekAndJapanese) {
  uint32_t u = 0;
  ASSERT_TRUE(codepage_to_unicode(32, 0xC1, u));  // capital alpha
  EXPECT_EQ(u, 0x391u);
  ASSERT_TRUE(codepage_to_unicode(32, 'A', u));
  EXPECT_EQ(u, uint32_t('A'));
  EXPECT_FALSE(codepage_to_unicode(32, 0xAA, u));  // a hole of ANSI 1253
  // Above 255, so it is split into lead 0x82 and trail 0x4F and decoded by iconv.
  ASSERT_TRUE(codepage_to_unicode(38, 0x824F, u));  // full-width digit zero
  EXPECT_EQ(u, 0xFF10u);
  EXPECT_FALSE(codepage_to_unicode(99, 'A', u));
}

// The invalid and cut-off bytes come back unchanged only because they are read as ANSI 1252 and
// written to that same page.
TEST(Codepage, UnicodeTextBecomesCodePageBytesOrEscapes) {
  struct Case {
    int32_t page;
    std::string utf8;
    std::string expected;
  } cases[] = {
      {30, "Tsch\xC3\xBC" "ss", "Tsch\xFCss"},
      {30, "\xE2\x82\xAC", "\x80"},                 // euro sign in ANSI 1252
      {30, "\xCE\xB1", "\\U+03B1"},                 // alpha is not in ANSI 1252
      {32, "\xCE\xB1", "\xE1"},                     // but in ANSI 1253
      {30, "a\xF0\x9F\x98\x80", "a\\U+D83D\\U+DE00"},  // beyond U+FFFF: two halves
      {30, "\\U+00FC stays", "\\U+00FC stays"},
      {30, "bad \xFC byte", "bad \xFC byte"},       // not UTF-8: read as ANSI 1252
      {30, "cut \xE2\x82", "cut \xE2\x82"},
      {38, "\xEF\xBC\x90", "\x82\x4F"},             // full-width zero in ANSI 932
  };
  for (const Case& c : cases) {
    std::string out;
    TextEncoder(c.page).append_utf8(out, c.utf8);
    EXPECT_EQ(out, c.expected) << c.utf8;
  }
  std::string out;
  const uint16_t units[] = {'A', 0x3B1, 0xD83D, 0xDE00};
  // The last two units are joined into U+1F600, which page 32 lacks, and split again by the
  // escape.
  TextEncoder(32).append_utf16(out, units, 4);
  EXPECT_EQ(out, "A\xE1\\U+D83D\\U+DE00");
}

}  // namespace
}  // namespace dwgkit
