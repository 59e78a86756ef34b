/*
 * Checks the vector routines on inputs whose results can be worked out by hand, together with the
 * state of the shared degenerate-vector flag. Because NOGO clears the flag as it reads it, the
 * order of calls within a test matters: each NOGO check reports on the calls since the previous
 * one and leaves a clear flag for the next.
 */
#include "geometry/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/shared_constants.h"

namespace {

struct Vec {
  double x, y, z;
};

TEST(Vectors, ZeroVectorRaisesTheFlagReadOnce) {
  double x = 0, y = 0, z = 0;
  NORVEC(x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(z, 1.0);
  EXPECT_EQ(NOGO(), 1);
  EXPECT_EQ(NOGO(), 0);

  // The length is 5, which gives 0.6 and -0.8.
  x = 3, y = 0, z = -4;
  NORVEC(x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.6);
  EXPECT_EQ(y, 0.0);
  EXPECT_DOUBLE_EQ(z, -0.8);
  EXPECT_EQ(NOGO(), 0);

  // NORVEC clears a flag left by an earlier call.
  x = y = z = 0;
  // NOGO is not called after this zero vector, so the flag is still raised when the next NORVEC
  // starts.
  NORVEC(x, y, z);
  x = 1;
  NORVEC(x, y, z);
  EXPECT_EQ(NOGO(), 0);
}

TEST(Vectors, CrossProducts) {
  double ax = 1, ay = 0, az = 0, bx = 0, by = 1, bz = 0, cx, cy, cz;
  CROSS(ax, ay, az, bx, by, bz, cx, cy, cz);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(cy, 0.0);
  EXPECT_EQ(cz, 1.0);
  double px = 2, py = 3, pz = 4, qx = 5, qy = 6, qz = 7;
  CROSS(px, py, pz, qx, qy, qz, px, py, pz);  // the result may overwrite an input
  EXPECT_EQ(px, 3 * 7 - 4 * 6);
  EXPECT_EQ(py, 4 * 5 - 2 * 7);
  EXPECT_EQ(pz, 2 * 6 - 3 * 5);

  // CROSS leaves the flag alone.
  double zx = 0, zy = 0, zz = 0;
  // Raises the flag on purpose, so that the 1 read after CROSS shows it was not cleared.
  NORVEC(zx, zy, zz);
  CROSS(ax, ay, az, bx, by, bz, cx, cy, cz);
  EXPECT_EQ(NOGO(), 1);

  ax = 0, ay = 0, az = 2;
  bx = 0, by = 3, bz = 0;
  // The raw product is (-6, 0, 0), so normalising leaves -1 in x.
  CROSN(ax, ay, az, bx, by, bz, cx, cy, cz);
  EXPECT_EQ(cx, -1.0);
  EXPECT_EQ(cy, 0.0);
  EXPECT_EQ(cz, 0.0);
  EXPECT_EQ(NOGO(), 0);

  // Parallel vectors: zero normal, flag left raised.
  bx = 0, by = 0, bz = -5;
  CROSN(ax, ay, az, bx, by, bz, cx, cy, cz);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(cy, 0.0);
  EXPECT_EQ(cz, 0.0);
  EXPECT_EQ(NOGO(), 1);

  // p now holds the earlier cross product (-3, 6, -3), which is perpendicular to q: -15 + 36 - 21
  // is 0.
  EXPECT_EQ(DOTPRO(px, py, pz, qx, qy, qz), -3.0 * 5 + 6.0 * 6 - 3.0 * 7);
}

TEST(Vectors, UnitVectorBetweenPoints) {
  double x1 = 1, y1 = 1, z1 = 1, x2 = 1, y2 = 4, z2 = 5, dx, dy, dz, len;
  // Raised by hand, so the 0 read below can only come from NORMV clearing it. The points differ by
  // (0, 3, 4), hence length 5.
  CONOGO.nogo_flag = 1;
  NORMV(x1, y1, z1, x2, y2, z2, dx, dy, dz, len);
  EXPECT_EQ(len, 5.0);
  EXPECT_EQ(dx, 0.0);
  EXPECT_DOUBLE_EQ(dy, 0.6);
  EXPECT_DOUBLE_EQ(dz, 0.8);
  EXPECT_EQ(NOGO(), 0);  // cleared on success

  NORMV(x1, y1, z1, x1, y1, z1, dx, dy, dz, len);
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(dx, 0.0);
  EXPECT_EQ(dy, 0.0);
  EXPECT_EQ(dz, 0.0);
  EXPECT_EQ(NOGO(), 1);
}

TEST(Vectors, AngleBetweenUnitVectors) {
  double s = 1.0 / std::sqrt(3.0);
  double ux = s, uy = s, uz = s, angle = -1;
  // Guards the test itself: if the dot product did not exceed 1, the next call would not exercise
  // the limiting of the arccos argument.
  ASSERT_GT(ux * ux + uy * uy + uz * uz, 1.0);  // rounding pushes the dot product above 1
  ANGVEC(ux, uy, uz, ux, uy, uz, angle);
  EXPECT_EQ(angle, 0.0);
  double vx = -s, vy = -s, vz = -s;
  ANGVEC(ux, uy, uz, vx, vy, vz, angle);
  EXPECT_EQ(angle, kPi);
  double ax = 1, ay = 0, az = 0, bx = 0, by = 1, bz = 0;
  ANGVEC(ax, ay, az, bx, by, bz, angle);
  EXPECT_DOUBLE_EQ(angle, kPi / 2);
}

TEST(Vectors, SignedAngleFromOneVectorToAnother) {
  struct Case {
    Vec u, v;
    double angle;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, kPi / 2},
      {{0, 1, 0}, {1, 0, 0}, 3 * kPi / 2},
      {{1, 0, 0}, {0, 0, 1}, 3 * kPi / 2},  // normal (0,-1,0): z too small, y negative
      {{0, 0, 1}, {1, 0, 0}, kPi / 2},
      {{0, 1, 0}, {0, 0, 1}, kPi / 2},      // normal (1,0,0): only x has a sign
      {{0, 0, 1}, {0, 1, 0}, 3 * kPi / 2},
      {{1, 0, 0}, {1, 0, 0}, 0},
      {{1, 0, 0}, {-1, 0, 0}, kPi},  // no normal: pi
      {{1, 0, 0}, {-std::sqrt(0.5), -std::sqrt(0.5), 0}, 5 * kPi / 4},
  };
  // Each case is a modifiable copy, as ANGVE1 takes its inputs by non-const reference.
  for (Case c : cases) {
    double angle = -1;
    ANGVE1(c.u.x, c.u.y, c.u.z, c.v.x, c.v.y, c.v.z, angle);
    // Doubles between 4 and 8 lie about 8.9e-16 apart, so for 3pi/2 the tolerance allows one step
    // of rounding.
    EXPECT_NEAR(angle, c.angle, 1e-15) << c.u.x << c.u.y << c.u.z << " " << c.v.x << c.v.y << c.v.z;
  }
  EXPECT_EQ(NOGO(), 0);  // the degenerate case read and cleared its flag
}

}  // namespace
