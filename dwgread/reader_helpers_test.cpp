#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/user_folders.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

TEST(NormalizeAngle, BringsAnglesIntoTheOpenRangeAndStopsOnHugeOnes) {
  struct Case {
    double in, out;
  } cases[] = {
      {0.0, 0.0},       {1.0, 1.0},          {-1.0, -1.0},
      {kTwoPi, 0.0},    {-kTwoPi, 0.0},      {kTwoPi + 1.0, 1.0},
      {-3 * kTwoPi - 1.0, -1.0},
  };
  for (const Case& c : cases) {
    double a = c.in;
    normalize_angle(a);
    EXPECT_NEAR(a, c.out, 1e-9) << c.in;
  }
  // A step of 2pi vanishes below the precision of these: without the
  // reduction first the loop would never end.
  for (double huge : {1e17, -1e17, 1e300, -1e300}) {
    double a = huge;
    normalize_angle(a);
    EXPECT_GT(a, -kTwoPi) << huge;
    EXPECT_LT(a, kTwoPi) << huge;
  }
  // Not a number and infinities stay as they are (and end).
  double nan = std::numeric_limits<double>::quiet_NaN();
  normalize_angle(nan);
  EXPECT_TRUE(std::isnan(nan));
  double inf = std::numeric_limits<double>::infinity();
  normalize_angle(inf);
  EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
}

TEST(LoginName, IsTheUserTheProgramRunsAsEvenWithoutATerminal) {
  put_cstring(1, "");
  get_login_name();
  EXPECT_FALSE(get_cstring(1).empty());
  EXPECT_EQ(get_cstring(1), current_user_name());
}

}  // namespace
