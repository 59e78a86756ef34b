/*
 * Checks the move helpers against a fresh database: line end points together with the points' user
 * lists, the point transform with and without a transform set, and symbol moves through the record
 * and the drawing log. The symbol checks reload the record with GSTSTR first, so they read what
 * was stored.
 */
#include "database/move_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_database.h"
#include "geometry/fakes/view_fake_log.h"

namespace {

using MoveHelpers = FreshDatabase;

TEST_F(MoveHelpers, NewEndPointsKeepTheRoleOfASharedPoint) {
  int32_t A = test_point(0, 0), B = test_point(1, 0), C = test_point(2, 0), D = test_point(3, 0);
  struct Case {
    int32_t to1, to2;        // new end points given
    int32_t start, end;      // pair stored
  };
  // Lines start as A to B. The cases cover a kept start, a kept end, a full swap and two new
  // points; only the first two are stored the other way round from how they are given.
  const Case cases[] = {{C, A, A, C}, {B, C, C, B}, {B, A, B, A}, {C, D, C, D}};
  for (const Case& k : cases) {
    int32_t line = test_line(A, B);
    int32_t inactive = -A;
    PUTLNP(line, inactive, B);  // an inactive line comes back active
    int32_t pts[2] = {k.to1, k.to2};
    LENDM1(line, pts);
    int32_t p1 = 0, p2 = 0;
    GETLNP(line, p1, p2);
    EXPECT_EQ(p1, k.start) << k.to1 << "," << k.to2;
    EXPECT_EQ(p2, k.end) << k.to1 << "," << k.to2;
    for (int32_t p : {A, B, C, D}) {
      bool uses = p == k.to1 || p == k.to2;
      std::vector<int32_t> users = build::list_of(p);
      // The line must stand once in the list of each point it now uses and be gone from the
      // others.
      EXPECT_EQ(std::count(users.begin(), users.end(), line), uses ? 1 : 0) << "point " << p;
    }
  }
}

TEST_F(MoveHelpers, GroupMoveTransformsAboutThePivot) {
  double xo = 7, yo = 8, zo = 9;
  double x = 2, y = 1, z = 0;
  ADJPNT(x, y, z, xo, yo, zo);  // no transform set: outputs untouched
  EXPECT_EQ(xo, 7);
  EXPECT_EQ(yo, 8);
  EXPECT_EQ(zo, 9);

  // A quarter turn about z around (1, 1, 0), lifted by 0.000001 in z.
  views_transform_fake = ViewsTransformFake{1, {}, {1, 1, 0}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0.000001, 0, 0, 0, 1}};
  // Relative to the pivot, (2, 1) is (1, 0), which turns to (0, 1); adding the pivot back gives
  // (1, 2).
  ADJPNT(x, y, z, xo, yo, zo);
  EXPECT_DOUBLE_EQ(xo, 1);
  EXPECT_DOUBLE_EQ(yo, 2);
  EXPECT_EQ(zo, 0.0);  // below 0.00001: flat
  double high = 3;
  ADJPNT(x, y, high, xo, yo, zo);
  EXPECT_DOUBLE_EQ(zo, 3.000001);
}

TEST_F(MoveHelpers, MovingASymbolPlacesOrShiftsItAndRedrawsIt) {
  for (int i = 0; i < 5; ++i) test_symbol(1);
  int32_t n = 5;
  view_fake_log().clear();
  double x = 1, y = 0, z = 0, keep = -1e19;
  int32_t rotation = 7071 + (7071 << 16), spare = 0, shift = -n;
  // The negative number asks for a shift: 1 + 1 = 2 in x, while y stays 2; the -1e19 angles leave
  // the stored ones at 0.
  MOVEST(shift, x, y, z, rotation, keep, keep, keep, spare);
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 2.0);  // was at (1, 2, 3)
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 2), 2.0);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kRotation), rotation);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kAngles), 0.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), -1e20);
  EXPECT_EQ(view_fake_log(), std::vector<std::string>{"XJWS1 5 0"});

  double a1 = 10, a2 = 20, a3 = 30;
  MOVEST(n, x, y, z, rotation, a1, a2, a3, spare);
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 1.0);
  // Placed, not shifted: z was 3 and becomes the given 0.
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 4), 0.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kAngles + 4), 30.0);

  int32_t missing = 6;  // never handed out: no record is made
  MOVEST(missing, x, y, z, rotation, a1, a2, a3, spare);
  EXPECT_EQ(XJTEXT.highest, 5);
}

}  // namespace
