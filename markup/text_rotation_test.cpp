/*
 * Runs frame angles in degrees through the rotation packing and unpacks the word again to compare
 * cosine and sine.
 */
#include <gtest/gtest.h>

#include "database/store_accessors.h"
#include "import/upcalls.h"

namespace {

TEST(TextRotation, OnlyATurnAboutZBecomesTheRotationWord) {
  // Tilts of 5e-7 pass, but 1e-6 is already refused.
  struct Case {
    double a1, a2, a3;
    double cos, sin;  // of the word; no word when both are 0
  } cases[] = {
      {90, 0, 0, 0, 1},         {-90, 5e-7, -5e-7, 0, -1}, {180, 0, 0, -1, 0}, {30, 0, 0, 0.866, 0.5},
      {0, 0, 0, 0, 0},          {5e-7, 0, 0, 0, 0},        {30, 1e-6, 0, 0, 0}, {30, 0, -2, 0, 0},
  };
  for (const Case& c : cases) {
    double a1 = c.a1, a2 = c.a2, a3 = c.a3;
    const int32_t word = IROT_FROM_ANGXYZ(a1, a2, a3);
    // No real angle has both at 0; a refused frame must keep its angles.
    if (c.cos == 0 && c.sin == 0) {
      EXPECT_EQ(word, 0) << c.a1 << " " << c.a2 << " " << c.a3;
      EXPECT_EQ(a1, c.a1);
      EXPECT_EQ(a2, c.a2);
      EXPECT_EQ(a3, c.a3);
      continue;
    }
    double cos = 0, sin = 0;
    int32_t w = word;
    GCOSSI(w, cos, sin);
    // The tolerance covers packing and the rounded 0.866.
    EXPECT_NEAR(cos, c.cos, 1e-4) << c.a1;
    EXPECT_NEAR(sin, c.sin, 1e-4) << c.a1;
    EXPECT_EQ(a1, 0.0);
    EXPECT_EQ(a2, 0.0);
    EXPECT_EQ(a3, 0.0);
  }
}

}  // namespace
