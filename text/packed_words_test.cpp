/*
 * Checks the packed attribute words by building them, changing single fields and reading them
 * back. Expected words are written as sums: 1048576 is 2 to the power 20, where the line type
 * begins, so 3 * 1048576 + 5 means line type 3 on layer 5. Only the last test depends on shared
 * line state, which it sets itself.
 */
#include "text/packed_words.h"

#include <gtest/gtest.h>

#include "database/layer_table.h"
#include "text/line_state.h"

TEST(PackedWords, FieldsPackAndReadBack) {
  int32_t word = 0, layer = 5, ltype = 3, opa = 1;
  PACK_LAYXXX(word, layer, ltype, opa);
  EXPECT_LT(word, 0);
  EXPECT_EQ(IGETLAY(word), 5);
  EXPECT_EQ(IGET_LTYPE(word), 3);
  EXPECT_EQ(IGET_DIRECTION(word), 0);
  EXPECT_EQ(IGETOPA(word), 1);
  // Starting d at 9 makes the expected 0 prove that the direction was written.
  int32_t l = 0, t = 0, d = 9, o = 0;
  BREAK_LAYXXX2(word, l, t, d, o);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(o, 1);

  // Direction survives a layer change; any value but 1 clears it.
  int32_t w = IPACK_LAYER_LTYP(layer, ltype), one = 1, two = 2, seven = 7;
  EXPECT_EQ(w, 3 * 1048576 + 5);
  PUT_DIRECTION(w, one);
  PUTLAY(w, seven);
  EXPECT_EQ(IGET_DIRECTION(w), 1);
  EXPECT_EQ(IGETLAY(w), 7);
  PUT_DIRECTION(w, two);
  EXPECT_EQ(IGET_DIRECTION(w), 0);

  // A new line type keeps layer, direction and opacity, and clears bits 16-19.
  int32_t flags = 0, opaque = 1, nine = 9;
  PACK_LAYXXX(flags, layer, ltype, opaque);
  PUT_DIRECTION(flags, one);
  // PACK_LAYXXX leaves bits 16-19 at 0, so they are set by hand to give PUT_LTYPE something to
  // clear.
  flags |= 0x000F0000;
  PUT_LTYPE(flags, nine);
  EXPECT_EQ(IGETLAY(flags), 5);
  EXPECT_EQ(IGET_LTYPE(flags), 9);
  EXPECT_EQ(IGET_DIRECTION(flags), 1);
  EXPECT_EQ(IGETOPA(flags), 1);
  EXPECT_EQ(flags & 0x000F0000, 0);

  // The opacity rebuild keeps layer and line type (and drops the direction).
  int32_t zero = 0;
  PUTOPA(flags, zero);
  EXPECT_EQ(flags, 9 * 1048576 + 5);
  PUTOPA(flags, one);
  EXPECT_EQ(IGETOPA(flags), 1);

  // All 32 bits of -1 are set, so each field reads its largest value, and the sign does not spread
  // into the line type when the word is shifted.
  int32_t negative = -1;
  EXPECT_EQ(IGETOPA(negative), 1);
  EXPECT_EQ(IGET_LTYPE(negative), 1023);
  EXPECT_EQ(IGETLAY(negative), 4095);
}

TEST(PackedWords, OversizedFieldsNeverSpillIntoTheirNeighbours) {
  // Each value is one step over its field's range plus a small number, so only 7 and 9 may remain.
  int32_t word = 0, big_layer = 4096 + 7, big_ltype = 1024 + 9, opa = 0, one = 1;
  PACK_LAYXXX(word, big_layer, big_ltype, opa);
  EXPECT_EQ(IGETLAY(word), 7);
  EXPECT_EQ(IGET_LTYPE(word), 9);
  EXPECT_EQ(word & 0x000FF000, 0);
  EXPECT_EQ(IGET_DIRECTION(word), 0);
  EXPECT_EQ(IGETOPA(word), 0);

  int32_t flagged = 0, layer = 5, ltype = 3;
  PACK_LAYXXX(flagged, layer, ltype, opa);
  int32_t layer_ltype = 4095 + 4096 * 255;  // a layer spilling into every unused bit
  PUTLAY(flagged, layer_ltype);
  EXPECT_EQ(IGETLAY(flagged), 4095);
  EXPECT_EQ(IGET_LTYPE(flagged), 3);
  EXPECT_EQ(flagged & 0x000FF000, 0);
  // The low ten bits are all set and give 1023; without the mask the shifted value would reach the
  // direction and opacity bits.
  int32_t huge_ltype = 0x7FFFFFFF;
  PUT_LTYPE(flagged, huge_ltype);
  EXPECT_EQ(IGET_LTYPE(flagged), 1023);
  EXPECT_EQ(IGET_DIRECTION(flagged), 0);
  EXPECT_EQ(IGETOPA(flagged), 0);
  PUTOPA(flagged, one);
  EXPECT_EQ(IGETOPA(flagged), 1);
  EXPECT_EQ(IGETLAY(flagged), 4095);
  EXPECT_EQ(IPACK_LAYER_LTYP(big_layer, big_ltype), 9 * 1048576 + 7);
}

TEST(PackedWords, CurrentLineStateWords) {
  XJLAY0.current_layer = 12;
  XJCML.ltype = 4;
  EXPECT_EQ(IPACK_LAYER_LINTYP(), 4 * 1048576 + 12);
  XJCML.pen = -12;
  XJCML.thick = 3;
  int32_t w = IPACK_PEN_LINETH();
  EXPECT_EQ(w >> 16, 12);
  EXPECT_EQ(w & 0xFFFF, 3);
}
