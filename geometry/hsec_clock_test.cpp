/*
 * Checks the clock's live readings loosely, then the conversion and the wrap-aware difference with
 * fixed numbers.
 */
#include "geometry/hsec_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(HsecClock, ReadingsRunForwardIn31Bits) {
  int32_t t0 = -1, t1 = -1;
  clock_hsec(t0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  clock_hsec_c(&t1);
  clock_hsec_c(nullptr);
  EXPECT_GE(t0, 0);
  EXPECT_GE(t1, 0);
  // A 30 ms sleep spans three hundredths; asking for two leaves slack, and a longer sleep still
  // passes.
  EXPECT_GE(clock_hsec_diff(t0, t1), 2);
}

TEST(HsecClock, ReadingsWrapAt31BitsAndDifferencesSurviveIt) {
  EXPECT_EQ(hsec_of_milliseconds(12345), 1234);
  EXPECT_EQ(hsec_of_milliseconds(21474836470LL), 2147483647);
  EXPECT_EQ(hsec_of_milliseconds(21474836480LL), 0);  // 2^31 hundredths

  // From 2147483600, 48 steps reach 0 and 52 more make 100.
  struct Case {
    int32_t earlier, later, elapsed;
  } cases[] = {
      {100, 250, 150},
      {2147483647, 0, 1},
      {2147483600, 52, 100},
      {5, 5, 0},
  };
  for (Case c : cases) EXPECT_EQ(clock_hsec_diff(c.earlier, c.later), c.elapsed);
}

}  // namespace
