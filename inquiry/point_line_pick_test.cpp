// Asking for a drawing point or a line.
#include "inquiry/point_line_pick.h"

#include <gtest/gtest.h>

#include "inquiry/testing/pick_fixture.h"

namespace {

using PointLinePick = PickTest;

TEST_F(PointLinePick, TheLinePromptRepeatsUntilALineIsPicked) {
  const int32_t first = line_at(10, 20, 50, 20);
  const int32_t second = line_at(30, 5, 30, 45);
  click_at(kAccept, 5, 40);   // nothing there
  click_at(kAccept, 30, 20);  // both: flashed, both rejected
  click(kReject);
  click(kReject);
  click_at(kAccept, 45, 20);  // the first alone
  int32_t line = -7, key = 0;
  GSELLN(line, key);
  EXPECT_EQ(line, first);
  EXPECT_EQ(key, kAccept);
  EXPECT_EQ(shown("Line not found"), 2);
  EXPECT_EQ(shown(kFlashPrompt), 2);
  // A right click at the locate leaves the line as the caller set it.
  click_at(kEnd, 30, 20);
  line = second;
  GSELLN(line, key);
  EXPECT_EQ(line, second);
  EXPECT_EQ(key, kEnd);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointLinePick, WithoutShiftHeldThePointPromptInsistsOnADrawingPoint) {
  const int32_t p = build::point(20, 20);
  build::line(p, build::point(40, 20));
  // The middle button gives a free position; without Shift held the point
  // near it is taken.
  click_at(kReject, 21, 19);
  int32_t point = 0, key = 0;
  double x = 0, y = 0, z = 0;
  GSELP1(point, x, y, z, key);
  EXPECT_EQ(point, p);
  EXPECT_EQ(key, kReject);
  EXPECT_EQ(x, 20.0);
  EXPECT_EQ(y, 20.0);
  forget_shown();
  // None near: the error, then the prompt again, which a right click ends.
  click_at(kReject, 50, 40);
  click_at(kEnd, 50, 40);
  GSELP1(point, x, y, z, key);
  EXPECT_EQ(key, kEnd);
  EXPECT_EQ(shown("Point not found, or Point linked to invisible entities only"), 1);
  EXPECT_EQ(shown("Locate Point.  Use the SHIFT key if no Point exists at the location."), 2);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
