/*
 * Tests the helpers on small fixed fields and words, mainly at their limits: counts beyond the
 * field, full outputs and extreme shifts.
 */
#include "runtime/char_words.h"

#include <gtest/gtest.h>

TEST(CharWords, CaseConversionTouchesOnlyLettersWithinN) {
  FixedText<10> t("abZ9-xyz");
  int32_t n = 6;
  CONVERT_UPPER(t, n);
  EXPECT_EQ(t.str(), "ABZ9-Xyz");
  n = 40;  // held to the field
  CONVERT_LOWER(t, n);
  EXPECT_EQ(t.str(), "abz9-xyz");
  // The byte e9 is a letter in Latin-1 but lies outside a..z, so it must stay as it is.
  FixedText<256> wide("m\xe9n");
  CONVERT_UPPER256(wide);
  EXPECT_EQ(wide.str(), "M\xe9N");
}

TEST(CharWords, CompressorKeepsNumberCharacters) {
  FixedText<12> text(" 12.5e3 ,x-");
  FixedText<12> out;
  // Starting at -1 shows that COMPRS sets both results itself.
  int32_t n = 12, m = -1, empty = -1;
  COMPRS(text, n, out, m, empty);
  EXPECT_EQ(std::string(out.view().substr(0, m)), "12.5E3,-");
  EXPECT_EQ(m, 8);
  EXPECT_EQ(empty, 0);
  // The input is upper-cased too, including the x that was not kept.
  EXPECT_EQ(text.str(), " 12.5E3 ,X-");

  FixedText<4> none("ab");
  FixedText<2> tiny;
  n = 4;
  COMPRS(none, n, tiny, m, empty);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(empty, 1);
  FixedText<6> digits("123456");
  n = 6;
  COMPRS(digits, n, tiny, m, empty);  // never written past the output
  EXPECT_EQ(m, 2);
  EXPECT_EQ(tiny.view(), "12");
}

TEST(CharWords, ShiftsXorAndBytes) {
  struct Case {
    int32_t i, n, result;
  } shifts[] = {{-8, -1, -4}, {1, 33, 2}, {5, 0, 5}, {1, 31, INT32_MIN}, {INT32_MIN, -31, -1}, {12, -2, 3}};
  for (const Case& c : shifts) {
    int32_t i = c.i, n = c.n;
    EXPECT_EQ(JISHFT(i, n), c.result) << c.i << " " << c.n;
  }
  int32_t a = 0x0F0F, b = 0x00FF;
  EXPECT_EQ(IXOR(a, b), 0x0FF0);

  FixedText<4> text;
  int32_t word = 65 + 66 * 256 + 67 * 65536 + 68 * 16777216;
  CHA4(text, word);
  EXPECT_EQ(text.view(), "ABCD");

  int32_t arr[4] = {1, 2, 3, 4}, src[4] = {9, 8, 7, 6};
  int32_t three = 3;
  SET_TO_ZERO(three, arr);
  EXPECT_EQ(arr[2], 0);
  // The element just after the count must keep its value.
  EXPECT_EQ(arr[3], 4);
  SET_ARRAY(three, arr, src);
  EXPECT_EQ(arr[0], 9);
  EXPECT_EQ(arr[2], 7);
  EXPECT_EQ(arr[3], 4);
}
