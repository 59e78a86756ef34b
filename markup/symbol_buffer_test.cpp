/*
 * Fills every word of the shared symbol record with a pattern, clears it, then checks which words
 * survive, become zero or get defaults.
 */
#include <gtest/gtest.h>

#include "database/entity_records.h"
#include "database/upcalls.h"

TEST(ClearSymVars, ClearsANewSymbolButItsFirstThreeWords) {
  for (int32_t w = 1; w <= SymbolRecord::words(); ++w) XJTEXT.rec.word(w) = 0x01010101 * w;
  CLEAR_SYM_VARS();
  EXPECT_EQ(XJTEXT.rec.word(1), 0x01010101);
  EXPECT_EQ(XJTEXT.rec.word(3), 0x03030303);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), 1.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 1.0);
  for (int32_t w = 4; w <= 49; ++w) {
    // These two pairs hold the sizes, doubles of 1.0 checked above, so their words aren't all
    // zero.
    if (w == 10 || w == 11 || w == 20 || w == 21) continue;
    EXPECT_EQ(XJTEXT.rec.word(w), 0) << w;
  }
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i), kUnsetExtents[i]);
}
