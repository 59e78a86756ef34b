// Picking lines: which lines are near, which is offered first, the single
// line that must be confirmed and the full candidate list.
#include <gtest/gtest.h>

#include "inquiry/testing/pick_fixture.h"

namespace {

using LinePick = PickTest;

// Mode -8 makes GGETLN put the number of candidates in line, before it narrows them to the nearest
// and without offering one, so no key has to be scripted.
int32_t count_lines(double x, double y) {
  int32_t line = -1, mode = -8, cancel = 0;
  double z = 0;
  GGETLN(x, y, z, line, mode, cancel);
  return line;
}

TEST_F(LinePick, ALineWithinTwiceTheToleranceOfTheCursorIsACandidate) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // the line
    double cx, cy;          // the cursor
    int32_t near;
  };
  // The cases are written for a tolerance T of 1. At 2 T off, the squared distance 4 equals the
  // limit, and the limit itself is out. At 51.5, 20.5 the distance is taken to the endless line,
  // 0.5, and the box widened to x = 52 still holds the cursor. Slanted: 40 / sqrt(2000) = 0.89.
  const Case cases[] = {
      {"on it", 10, 20, 50, 20, 30, 20, 1},
      {"1.9 T off", 10, 20, 50, 20, 30, 21.9, 1},
      {"2 T off", 10, 20, 50, 20, 30, 22, 0},
      {"beyond its end, on its extension, inside the widened box", 10, 20, 50, 20, 51.5, 20.5, 1},
      {"beyond the widened box", 10, 20, 50, 20, 52.5, 20, 0},
      {"ends coincide: 1.5 T from that point", 30, 20, 30, 20, 30.9, 21.2, 1},
      {"ends coincide: 2.1 T from that point", 30, 20, 30, 20, 31.5, 21.5, 0},
      {"slanted", 10, 10, 50, 30, 30, 21, 1},
  };
  for (const Case& c : cases) {
    start_empty_database();
    // One point serves as both ends, so the squared length is zero and the distance to that point
    // is measured instead.
    if (c.x1 == c.x2 && c.y1 == c.y2) {
      const int32_t p = build::point(c.x1, c.y1);
      build::line(p, p);
    } else {
      line_at(c.x1, c.y1, c.x2, c.y2);
    }
    EXPECT_EQ(count_lines(c.cx, c.cy), c.near) << c.what;
  }
}

TEST_F(LinePick, LinesOnALayerThatIsOffOrInactiveAreNoCandidates) {
  line_at(10, 20, 50, 20);
  const int32_t off = build::line(build::point(10, 20), build::point(50, 20), kLayerOff);
  XJLAY0.state_array[kLayerOff - 1] = 0;
  EXPECT_EQ(count_lines(30, 20), 1);
  XJLAY0.state_array[kLayerOff - 1] = 1;
  EXPECT_EQ(count_lines(30, 20), 2);
  // The layer stays on here, so the count drops because of the line's own state.
  int32_t n = off;
  DISABLE_LINE(n);
  EXPECT_EQ(count_lines(30, 20), 1);
}

TEST_F(LinePick, OfLinesAboutAsNearAsTheNearestTheShortestIsOfferedFirst) {
  const int32_t longer = line_at(0, 20, 60, 20);
  // The distances are 0, 0.5 and 1.8. Only the first two are less than 1 from the best, and the
  // squared length 400 goes ahead of 3600, so one accept takes the shorter line.
  const int32_t shorter = line_at(20, 20.5, 40, 20.5);  // 0.5 T apart
  line_at(0, 21.8, 60, 21.8);                          // near, but not within T of the nearest
  click(kAccept);
  int32_t offered_first = 0, mode = 0, cancel = 0;
  double x = 30, y = 20, z = 0;
  GGETLN(x, y, z, offered_first, mode, cancel);
  EXPECT_EQ(offered_first, shorter);
  EXPECT_NE(offered_first, longer);
  EXPECT_EQ(shown("Number of Lines found:-        2"), 1) << log_;
  EXPECT_EQ(overruns_, 0);
}

TEST_F(LinePick, ModeNineNineNineFlashesEvenASingleLine) {
  // Mode 999 stops GGETLN from returning a lone candidate at once; it must be flashed and
  // accepted.
  const int32_t line = line_at(10, 20, 50, 20);
  click(kAccept);
  int32_t picked = 0, mode = 999, cancel = 0;
  double x = 30, y = 20, z = 0;
  GGETLN(x, y, z, picked, mode, cancel);
  EXPECT_EQ(picked, line);
  EXPECT_EQ(shown(kFlashPrompt), 1);
  EXPECT_EQ(shown("Number of Lines found"), 0) << "one line: no count";
  EXPECT_EQ(overruns_, 0);
}

TEST_F(LinePick, SixHundredLinesUnderTheCursorOfferTheFirstFiveHundred) {
  // The list refuses candidate 501, which ends the search.
  for (int32_t i = 0; i < 600; ++i) line_at(10, 20, 50, 20);
  EXPECT_EQ(count_lines(30, 20), 500);
  EXPECT_EQ(shown("Vistrane  500"), 1) << log_;
  forget_shown();
  // Every one rejected: exactly 500 flashes (a 501st would overrun the script).
  for (int32_t i = 0; i < 500; ++i) click(kReject);
  int32_t picked = -1, mode = 0, cancel = 0;
  double x = 30, y = 20, z = 0;
  GGETLN(x, y, z, picked, mode, cancel);
  EXPECT_EQ(picked, 0);
  // Zero here tells rejecting every candidate from cancelling; "No selection" is shown only for
  // the former.
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(shown("Number of Lines found:-      500"), 1);
  EXPECT_EQ(shown("No selection"), 1);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
