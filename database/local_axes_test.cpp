/*
 * Fills the global frame matrices, the in-use flags and the three-point switch with non-reset
 * values, calls IROTL0 once, then checks that the matrices are exact identities and those words
 * are 0.
 */
#include "database/local_axes.h"

#include <gtest/gtest.h>

namespace {

bool is_identity(const double* m) {
  for (int i = 0; i < 16; ++i) {
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix; no tolerance is allowed.
    if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
  }
  return true;
}

TEST(LocalAxesTest, ResetPutsEveryFrameOutOfUse) {
  for (double* m : {XJLOCA.circle_inverse, XJLOCA.circle_frame, XJLOCA.plane_inverse,
                    XJLOCA.plane_frame, XJLOCA.symbol_inverse, XJLOCA.symbol_frame,
                    XJLOCA.curve_inverse, XJLOCA.curve_frame}) {
    // The values run from 0.5 to 15.5 and never equal 0 or 1, so an element missed by the reset
    // fails the check.
    for (int i = 0; i < 16; ++i) m[i] = i + 0.5;
  }
  XJLOCA.spare = 4;
  XJLOCA.circle_in_use = XJLOCA.plane_in_use = XJLOCA.symbol_in_use = XJLOCA.curve_in_use = 1;
  XJCIR2.three_point = 1;
  IROTL0();
  for (const double* m : {XJLOCA.circle_inverse, XJLOCA.circle_frame, XJLOCA.plane_inverse,
                          XJLOCA.plane_frame, XJLOCA.symbol_inverse, XJLOCA.symbol_frame,
                          XJLOCA.curve_inverse, XJLOCA.curve_frame}) {
    EXPECT_TRUE(is_identity(m));
  }
  EXPECT_EQ(XJLOCA.spare, 0);
  EXPECT_EQ(XJLOCA.circle_in_use + XJLOCA.plane_in_use + XJLOCA.symbol_in_use +
                XJLOCA.curve_in_use,
            0);
  EXPECT_EQ(XJCIR2.three_point, 0);
}

}  // namespace
