#include "geometry/half_words.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Split {
  int32_t word, signed_first, signed_second, unsigned_first, unsigned_second;
};

TEST(HalfWords, SplitSignedAndUnsigned) {
  const Split cases[] = {
      {65535, -1, 0, 65535, 0},
      {-1, -1, -1, 65535, 65535},
      {INT32_MIN, 0, -32768, 0, 32768},
      {3 * 65536 + 65534, -2, 3, 65534, 3},
      {4022 * 65536 + 5, 5, 4022, 5, 4022},
      {0, 0, 0, 0, 0},
      {INT32_MAX, -1, 32767, 65535, 32767},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.word);
    int32_t w = c.word, a = 99, b = 99;
    BREAKF(w, a, b);
    EXPECT_EQ(a, c.signed_first);
    EXPECT_EQ(b, c.signed_second);
    GET_HIGH(w, a);
    GET_LOW(w, b);
    EXPECT_EQ(a, c.signed_first);
    EXPECT_EQ(b, c.signed_second);

    JBREAK(w, a, b);
    EXPECT_EQ(a, c.unsigned_first);
    EXPECT_EQ(b, c.unsigned_second);
    JGET_HIGH(w, a);
    JGET_LOW(w, b);
    EXPECT_EQ(a, c.unsigned_first);
    EXPECT_EQ(b, c.unsigned_second);

    // Building from either split gives the word back.
    int32_t rebuilt = 0, f = c.signed_first, s = c.signed_second;
    PACK(rebuilt, f, s);
    EXPECT_EQ(rebuilt, c.word);
    f = c.unsigned_first;
    s = c.unsigned_second;
    JPACK(rebuilt, f, s);
    EXPECT_EQ(rebuilt, c.word);
  }
}

TEST(HalfWords, BuildPlacesFirstInBits0To15) {
  int32_t w = 0, a = -1, b = 0;
  PACK(w, a, b);
  EXPECT_EQ(w, 65535);
  a = -2;
  b = 3;
  PACK(w, a, b);
  EXPECT_EQ(w, 3 * 65536 + 65534);
  a = -32768;
  b = -32768;
  PACK(w, a, b);
  EXPECT_EQ(w, static_cast<int32_t>(0x80008000u));

  // The unsigned build drops bits above each half without a check.
  a = 65536 + 7;
  b = 2;
  JPACK(w, a, b);
  EXPECT_EQ(w, 131079);
  a = 65535;
  b = 65535;
  JPACK(w, a, b);
  EXPECT_EQ(w, -1);
}

TEST(HalfWords, PutReplacesOneHalfAndKeepsTheOther) {
  // Pen word: pen in bits 16-31, thickness index in bits 0-15.
  int32_t w = 5, pen = 4022;
  PUT_LOW(w, pen);
  EXPECT_EQ(w, 4022 * 65536 + 5);
  int32_t half = 0;
  GET_LOW(w, half);
  EXPECT_EQ(half, 4022);
  GET_HIGH(w, half);
  EXPECT_EQ(half, 5);

  int32_t thick = -3;
  PUT_HIGH(w, thick);
  EXPECT_EQ(w, 4022 * 65536 + 65533);
  GET_LOW(w, half);
  EXPECT_EQ(half, 4022);

  int32_t pen2 = -1;
  PUT_LOW(w, pen2);
  EXPECT_EQ(w, static_cast<int32_t>(0xFFFFFFFDu));
  GET_HIGH(w, half);
  EXPECT_EQ(half, -3);

  // Unsigned: page numbers up to 65535.
  int32_t page_word = 0x00001234, page = 65535;
  JPUT_LOW(page_word, page);
  EXPECT_EQ(page_word, static_cast<int32_t>(0xFFFF1234u));
  page = 65536 + 9;  // the bit above the half is dropped
  JPUT_LOW(page_word, page);
  EXPECT_EQ(page_word, 9 * 65536 + 0x1234);
}

TEST(HalfWords, SignedBuildOutsideRangeKeepsTheOtherHalf) {
  // Callers keep signed halves in -32768..32767; a value outside is cut to its
  // low 16 bits instead of spilling into the other half.
  int32_t w = 0, a = 70000, b = 1;
  PACK(w, a, b);
  EXPECT_EQ(w, 65536 + (70000 & 0xFFFF));
  w = 7;
  int32_t big = -40000;
  PUT_LOW(w, big);
  int32_t half = 0;
  GET_HIGH(w, half);
  EXPECT_EQ(half, 7);
}

TEST(HalfWords, OutputsMayNameTheInputWord) {
  int32_t w = 3 * 65536 + 65534, other = 0;
  BREAKF(w, w, other);
  EXPECT_EQ(w, -2);
  EXPECT_EQ(other, 3);
  w = -1;
  JBREAK(w, other, w);
  EXPECT_EQ(other, 65535);
  EXPECT_EQ(w, 65535);
}

}  // namespace
