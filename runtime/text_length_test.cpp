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
