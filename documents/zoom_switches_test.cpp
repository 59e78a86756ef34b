// The start-up view switches of the command line.
#include <gtest/gtest.h>

#include "documents/frame_services.h"
#include "views/upcalls.h"

namespace {

// The switch is kept for the first drawing read: each case starts without one
// and leaves none behind, as a later open would apply it.
class ZoomSwitches : public ::testing::Test {
 protected:
  void SetUp() override { zoom_switch = ZoomSwitch{}; }
  void TearDown() override { zoom_switch = ZoomSwitch{}; }
};

TEST_F(ZoomSwitches, TheCentreSwitchNeedsThreeNumbersAndASize) {
  struct Case {
    const char* argument;
    int32_t mode;
    double x, y, size;  // the values kept afterwards
  };
  const Case cases[] = {
      {"/z=30,40,20", 1, 30, 40, 20},
      {"/Z=-1.5,2e3,0.5", 1, -1.5, 2000, 0.5},
      {"/z=30,40", 0, 30, 40, 10} /* two numbers: no switch, the size at its default */,
      {"/z=1,2,0", 0, 1, 2, 0} /* a size of 0 would zoom to nothing */,
      {"/zv=front", 2, 1, 2, 0} /* another switch leaves the values */,
      {"/zq=q1", 4, 1, 2, 0},
      {"/zv=", 0, 1, 2, 0} /* no name: ignored */,
      {"/cl", 0, 1, 2, 0},
      {"x", 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_zoom_switch(c.argument), c.mode) << c.argument;
    double x = -9, y = -9, size = -9;
    get_zoom_switch_values(x, y, size);
    EXPECT_EQ(x, c.x) << c.argument;
    EXPECT_EQ(y, c.y) << c.argument;
    EXPECT_EQ(size, c.size) << c.argument;
  }
}

}  // namespace
