/*
 * Follows the move transform from unset, through TRASET, to the copies a caller receives.
 */
#include "views/move_transform.h"

#include <gtest/gtest.h>

#include "database/upcalls.h"
#include "geometry/matrices.h"

namespace {

TEST(MoveTransform, TrasetBuildsThePlacementAndFlagsIt) {
  XJTRAN = XjTranBlock{};
  double pivot[3] = {-1, -1, -1}, matrix[16] = {};
  EXPECT_EQ(move_transform_of(pivot, matrix), 0);
  EXPECT_EQ(pivot[0], -1) << "nothing written while unset";

  double sx = 2, sy = 2, sz = 1, a = 90, b = 0, c = 0, tx = 5, ty = -3, tz = 0;
  TRASET(sx, sy, sz, a, b, c, tx, ty, tz);
  // Built by the same routine, so this comparison proves argument order and copying; the point
  // below checks the geometry.
  double expected[16];
  VTRAN0(sx, sy, sz, tx, ty, tz, a, b, c, expected);
  EXPECT_EQ(XJTRAN.move_flag, 1);
  // TRASET leaves the pivot alone, so it is set by hand.
  XJTRAN.pivot[0] = 7;
  ASSERT_EQ(move_transform_of(pivot, matrix), 1);
  EXPECT_EQ(pivot[0], 7);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(matrix[i], expected[i]) << i;
  // A point at (1, 0, 0): scaled to (2, 0, 0), turned a quarter about z, moved.
  double x = matrix[0] * 1 + matrix[3], y = matrix[4] * 1 + matrix[7];
  // The turn takes (2, 0) to (0, 2); moving by (5, -3) gives (5, -1).
  EXPECT_NEAR(x, 5, 1e-6);
  EXPECT_NEAR(y, -1, 1e-6);
  EXPECT_EQ(XJTRAN.insert_flag, 0) << "the insertion transform is another one";
  XJTRAN = XjTranBlock{};
}

}  // namespace
