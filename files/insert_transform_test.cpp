/*
 * Tests how the insertion transform changes points, axis angles and text sizes. The routines take
 * their matrix, scales and flags from the global XJTRAN, so each test starts from a fresh block to
 * keep out what an earlier one left. The matrices are built with VTRAN0, and the text cases set
 * their scales through set_scales.
 */
#include "files/insert_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/matrices.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

// The scaled flag is derived from the factors, so 1, 1, 1 leaves it 0 and the first text case
// takes the early return of TRANYY.
void set_scales(double sx, double sy, double sz) {
  XJTRAN = XjTranBlock{};
  XJTRAN.insert_scale[0] = sx;
  XJTRAN.insert_scale[1] = sy;
  XJTRAN.insert_scale[2] = sz;
  XJTRAN.insert_scaled = sx != 1.0 || sy != 1.0 || sz != 1.0;
}

TEST(InsertTransform, TransMovesPointsOnlyWhileTheTransformIsInForce) {
  XJTRAN = XjTranBlock{};
  double sx = 2, sy = 3, sz = 1, tx = 10, ty = 20, tz = 30, a = 90, b = 0, c = 0;
  VTRAN0(sx, sy, sz, tx, ty, tz, a, b, c, XJTRAN.insert_matrix);
  double x = 1, y = 1, z = 1;
  // The matrix is filled but the flag is still 0, so the point must stay where it is.
  TRANS(x, y, z);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  XJTRAN.insert_flag = 1;
  TRANS(x, y, z);
  EXPECT_NEAR(x, 10 - 3, 1e-12);  // (2, 3) turned by 90 degrees, then moved
  EXPECT_NEAR(y, 20 + 2, 1e-12);
  EXPECT_NEAR(z, 31, 1e-12);
}

TEST(InsertTransform, TrananTurnsTheAxisAnglesByTheInsertion) {
  XJTRAN = XjTranBlock{};
  double one = 1, zero = 0, a = 30, b = 0, c = 0;
  VTRAN0(one, one, one, zero, zero, zero, a, b, c, XJTRAN.insert_matrix);
  double a1 = 15, a2 = 0, a3 = 0;
  // insert_flag stays 0 here because TRANAN does not test it; the angles add up as 15 + 30 = 45.
  TRANAN(a1, a2, a3);
  EXPECT_NEAR(a1, 45, 1e-9);
  EXPECT_NEAR(a2, 0, 1e-9);
  EXPECT_NEAR(a3, 0, 1e-9);
}

TEST(InsertTransform, TranyyFollowsTheScaleFactors) {
  struct Case {
    double sx, sy, angle;
    double width, height, t;        // after
    double angle_after;
  } cases[] = {
      {1, 1, 30, 2, 5, 0.5, 30},       // not scaled: unchanged
      {3, 3, 30, 6, 15, 0.5, 30},      // uniform: sizes times k
      {-1, 1, 30, -2, 5, -0.5, -30},   // mirrored: width and t negative, angle negated
      {-2, 2, 60, -4, 10, -0.5, -60},
      {2, 1, 0, 4, 5, 1.0, 0},         // wider only
  };
  for (const Case& k : cases) {
    set_scales(k.sx, k.sy, 1);
    // Each case starts from h = 5, w = 2 and t = 0.5. For scales 2 and 1 at angle 0, w becomes 2 *
    // 2 = 4 and t becomes 2 * 0.5 / 1 = 1, while h keeps its 5.
    double s = std::sin(k.angle * kDeg), c = std::cos(k.angle * kDeg), h = 5, w = 2, t = 0.5;
    TRANYY(s, c, h, w, t);
    EXPECT_NEAR(w, k.width, 1e-9) << k.sx << " " << k.sy << " " << k.angle;
    EXPECT_NEAR(h, k.height, 1e-9) << k.sx << " " << k.sy << " " << k.angle;
    EXPECT_NEAR(t, k.t, 1e-9) << k.sx << " " << k.sy << " " << k.angle;
    EXPECT_NEAR(std::atan2(s, c) / kDeg, k.angle_after, 1e-9) << k.sx << " " << k.sy << " " << k.angle;
  }
}

}  // namespace
