/*
 * Tests the accessors and renumbering maps against a fresh database, and the rotation word and
 * integer stack without one. Most checks write through one function and read back through its
 * partner, so a failure can lie on either side. Bad numbers are tried both as an index into a
 * store and as a value found inside a record.
 */
#include "database/store_accessors.h"

#include <gtest/gtest.h>

#include "database/renumber_maps.h"
#include "database/testing/fresh_database.h"

using StoreAccessors = FreshDatabase;

TEST_F(StoreAccessors, LinesGiveTheirPointsAndCoordinates) {
  double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  int32_t p1 = 1, p2 = 3000;  // the second in the paged part of the point store
  PUTXYZ(p1, a);
  PUTXYZ(p2, b);
  int32_t line = 1;
  PUTLNP(line, p1, p2);

  int32_t q1 = 0, q2 = 0;
  double x1, y1, z1, x2, y2, z2;
  GETLPC(line, q1, q2, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(q1, 1);
  EXPECT_EQ(q2, 3000);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(z2, 6);

  DISABLE_LINE(line);
  GETLPC(line, q1, q2, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(q1, -1);  // inactive: the negative start point and zero coordinates
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y2, 0);

  // GETLNC sets its argument to 0 for an empty line, so it gets a copy and line keeps its number.
  int32_t l = line;
  GETLNC(l, x1, y1, z1, x2, y2, z2);  // active or not
  EXPECT_EQ(l, 1);
  EXPECT_EQ(y1, 2);
  EXPECT_EQ(x2, 4);
  double sx1, sy1, sx2, sy2;
  GETLN0(l, sx1, sy1, sx2, sy2);
  EXPECT_EQ(sx1, 1);
  EXPECT_EQ(sy2, 5);

  int32_t empty = 2;
  GETLNC(empty, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(empty, 0);
}

TEST_F(StoreAccessors, NumbersFromDamagedRecordsNeverIndexAStore) {
  double xyz[3] = {7, 8, 9};
  // The numbers lie just below the range, well below it and one past its top.
  for (int32_t bad : {-1, -2731, kMaxPerKind + 1}) {
    int32_t n = bad;
    PUTXYZ(n, xyz);  // refused
    // Starts at ones, so the zero must come from GETXYZ and not from the initial value.
    double back[3] = {1, 1, 1};
    GETXYZ(n, back);
    EXPECT_EQ(back[0], 0) << bad;
    int32_t p1 = 5, p2 = 6;
    PUTLNP(n, p1, p2);
    GETLNP(n, p1, p2);
    EXPECT_EQ(p1, 0) << bad;
    int32_t v = 3;
    PNEWCU(n, v);
    EXPECT_EQ(NEWCU(n), 0) << bad;
  }
  // A line whose end point is damaged reads zeros for it.
  int32_t line = 1, p1 = 1, p2 = -70000000;
  PUTXYZ(p1, xyz);
  // The pair store accepts the bad end point, since only the line number is checked on writing;
  // GETXYZ refuses it later.
  PUTLNP(line, p1, p2);
  int32_t q1, q2;
  double x1, y1, z1, x2, y2, z2;
  GETLPC(line, q1, q2, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(x2, 0);
}

TEST_F(StoreAccessors, RenumberingMapsAreSeparate) {
  int32_t n = 12, v = 0;
  int32_t (*readers[])(int32_t&) = {NEWPT, NEWLN, NEWCR, NEWCU, NEWPL, NEWST, NEWS1, ISCR0};
  void (*writers[])(int32_t&, int32_t&) = {PNEWPT, PNEWLN, PNEWCR, PNEWCU, PNEWPL, PNEWST, PNEWS1, PISCR0};
  // All eight maps are written before the first is read, so two functions sharing a store would
  // show up as an overwritten value.
  for (int i = 0; i < 8; ++i) {
    v = 100 + i;
    writers[i](n, v);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(readers[i](n), 100 + i) << i;
  int32_t never = 13;
  EXPECT_EQ(NEWPT(never), 0);
}

TEST_F(StoreAccessors, LineAttributesAndLayers) {
  int32_t line = 4;
  XJLLAY.pen_word = 7 * 65536 + 2;
  // The layer sits in the low 12 bits, here 5, and the line type 3 above it from bit 20.
  XJLLAY.layer_word = (3 << 20) + 5;
  PNSTLI(line);
  // Clearing the block proves that the values checked next come from the store.
  XJLLAY = XjLlayBlock{};
  EXPECT_EQ(NSTLIN(line), 7 * 65536 + 2);
  EXPECT_EQ(XJLLAY.layer_word, (3 << 20) + 5);

  int32_t layer = 9;
  SLINLA(layer);
  EXPECT_EQ(XJLLAY.layer_word, (3 << 20) + 9);  // the line type is kept
  EXPECT_EQ(XJLAY0.current_layer, 9);
  int32_t zero = 0;
  SLINLA(zero);  // the current layer
  EXPECT_EQ(XJLLAY.layer_word & 4095, 9);
  import_fake_paper_space_mode = 2;
  layer = 4;
  SLINLA(layer);  // its paper-space copy
  EXPECT_EQ(XJLLAY.layer_word & 4095, 104);
  EXPECT_EQ(XJLAY0.current_layer, 104);
}

TEST_F(StoreAccessors, DrawOrderEntriesDecodeToKindAndNumber) {
  struct Case {
    int32_t id, kind, n;
  };
  // A line's id is its own number; curve 1 is 40000001, symbol 3 is 80000003 and plane 9 is
  // 100000009.
  const Case cases[] = {{7, kLine, 7}, {40000001, kCurve, 1}, {80000003, kSymbol, 3}, {100000009, kPlane, 9}};
  int32_t i = 0;
  for (const Case& c : cases) {
    ++i;
    ilist_put(XJPTRS[store_word::kDrawOrder], i, const_cast<int32_t&>(c.id));
    int32_t kind = 0, n = 0;
    GET_DRAW_ORDER_ENT(i, n, kind);
    EXPECT_EQ(kind, c.kind) << c.id;
    EXPECT_EQ(n, c.n) << c.id;
    GET_DRAW_ORDER_DF3(i, n, kind);
    EXPECT_EQ(kind, c.kind) << c.id;
  }
}

TEST(RotationWord, PacksScaledCosineAndSine) {
  struct Case {
    double cos, sin;
    int32_t c, s;  // halves stored
    double cos_back, sin_back;
  };
  // The first and third rows have a zero sine, so the stored cosine is a full 10000 or -10000
  // whatever its size was.
  const Case cases[] = {
      {0, 0, 10000, 0, 1, 0},
      {-1, 0, -10000, 0, -1, 0},
      {-0.3, 0, -10000, 0, -1, 0},
      {0.70711, 0.70711, 7071, 7071, 0.7071, 0.7071},
      {0.6, -0.8, 6000, -8000, 0.6, -0.8},
      {-0.70711, 0.70711, -7071, 7071, -0.7071, 0.7071},
  };
  for (const Case& c : cases) {
    int32_t word = 0;
    double cs = c.cos, sn = c.sin;
    PCOSSI(word, cs, sn);
    // The low half must be cast to 16 bits to get its sign back: -10000 is held there as 55536.
    EXPECT_EQ(static_cast<int16_t>(word & 0xFFFF), c.c) << c.cos << "," << c.sin;
    EXPECT_EQ(word >> 16, c.s) << c.cos << "," << c.sin;
    double cb = 0, sb = 0;
    GCOSSI(word, cb, sb);
    EXPECT_DOUBLE_EQ(cb, c.cos_back);
    EXPECT_DOUBLE_EQ(sb, c.sin_back);
  }
  struct Read {
    int32_t word;
    double cos, sin;
  };
  // These words hold halves beyond 10000, which must read as full units; 65536 - 12000 is a low
  // half of -12000 with a high half of 0.
  const Read reads[] = {{0, 1, 0}, {12000, 1, 0}, {65536 - 12000, -1, 0}, {12000 * 65536, 0, 1},
                        {-12000 * 65536, 0, -1}};
  for (const Read& r : reads) {
    int32_t word = r.word;
    double cb = 9, sb = 9;
    GCOSSI(word, cb, sb);
    EXPECT_EQ(cb, r.cos) << r.word;
    EXPECT_EQ(sb, r.sin) << r.word;
  }
}

TEST(IntegerStack, PushlAndPoplPair) {
  istacks_init();
  int32_t a = 5, b = -7, x = 0, y = 0;
  PUSHL(a);
  PUSHL(b);
  // The last value pushed comes off first, so x gets -7.
  POPL(x);
  POPL(y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 5);
  istacks_free();
}
