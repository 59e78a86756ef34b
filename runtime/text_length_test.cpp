#include "runtime/text_length.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string text;
  int32_t n;
  int32_t strip, strip0, stripf;
};

TEST(TextLengthTest, StripVariantsFollowTheEngineRules) {
  using std::string;
  const Case cases[] = {
      {"      ", 6, 1, 1, 6},                      // all blank
      {"ab^^  ", 6, 2, 2, 1},                      // final carets cut
      {"^^    ", 6, 0, 2, 1},                      // STRIP0 needs the pair from position 3
      {string("ab \0  ", 6), 6, 3, 2, 1},         // NUL ends the text / counts as blank
      {string("ab\0   ", 6), 6, 2, 2, 1},
      {"ab\r   ", 6, 2, 2, 1},                     // carriage return behind the text
      {"a\rb   ", 6, 3, 3, 1},                     // one before the last character stays
      {"  x   ", 6, 3, 3, 3},
      {string("  \0x  ", 6), 6, 4, 4, 2},         // STRIPF one less at a NUL
      {"abcdef", 3, 3, 3, 1},                      // only the first n characters
      {"abc", 10, 3, 3, 1},                        // n beyond the text is held to it
      {"Arial" + string(251, ' '), 256, 5, 5, 1},  // a short name in a long buffer
      {"ab^^" + string(20, ' '), 24, 2, 2, 1},
      {"^^" + string(14, ' '), 16, 0, 2, 1},
      {"ab" + string(9, ' ') + "\r" + string(12, ' '), 24, 2, 2, 1},
      {"ab" + string(9, ' ') + string("\0", 1) + string(12, ' '), 24, 11, 2, 1},
      {string(16, ' ') + "x" + string(16, ' '), 33, 17, 17, 17},
      {string(24, ' '), 24, 1, 1, 24},
      {"a" + string(8, ' ') + "zzzz", 9, 1, 1, 1},    // what lies beyond n is not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    string a = c.text, b = c.text, f = c.text;
    int32_t n = c.n, L = -1;
    STRIP(TextRef(a.data(), static_cast<int32_t>(a.size())), n, L);
    EXPECT_EQ(L, c.strip);
    STRIP0(TextRef(b.data(), static_cast<int32_t>(b.size())), n, L);
    EXPECT_EQ(L, c.strip0);
    STRIPF(TextRef(f.data(), static_cast<int32_t>(f.size())), n, L);
    EXPECT_EQ(L, c.stripf);
  }
}

TEST(TextLengthTest, TheLastCharacterIsFoundWhereverItStandsBeforeTheBlanks) {
  // Every place of the last character in a buffer of 40, with a carriage
  // return (made a blank) at every place behind it.
  for (int32_t last = 1; last <= 40; ++last)
    for (int32_t cr = last + 1; cr <= 41; ++cr) {
      std::string text(40, ' ');
      text[static_cast<size_t>(last - 1)] = 'x';
      if (cr <= 40) text[static_cast<size_t>(cr - 1)] = '\r';
      int32_t n = 40, L = 0;
      STRIP(TextRef(text.data(), 40), n, L);
      ASSERT_EQ(L, last) << "last " << last << " return at " << cr;
      EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

TEST(TextLengthTest, StripTurnsTrailingCarriageReturnsIntoBlanks) {
  std::string a = "ab\r \r ";
  int32_t n = 6, L = 0;
  STRIP(TextRef(a.data(), 6), n, L);
  EXPECT_EQ(a, "ab    ");
  std::string b("ab\0 ", 4);
  STRIP0(TextRef(b.data(), 4), n, L);
  EXPECT_EQ(b, "ab  ");
}

}  // namespace
