/*
 * Runs segments through clip_segment() against a rectangle of 0 to 99 on both axes and compares
 * the moved ends, then checks that a print job turns the clipping off.
 */
#include "runtime/clip.h"

#include <gtest/gtest.h>

#include "runtime/fakes/print_fakes.h"

namespace {
struct ClipCase {
  double in[4];
  int32_t visible;
  double out[4];  // when visible
};

TEST(ClipSegment, ClipsAgainstTheViewRectangle) {
  double x0 = 0, y0 = 0, x1 = 99, y1 = 99;
  clip_set_rect(x0, y0, x1, y1);
  // The last case shows the order of the axes: the x pass moves (120,50) to (99,71), then the y
  // pass moves (50,120) to (71,99), working from the end already moved.
  const ClipCase cases[] = {
      {{-10, 50, 50, 50}, 1, {0, 50, 50, 50}},
      {{-10, -10, 110, 110}, 1, {0, 0, 99, 99}},
      {{-10, 5, -1, 90}, 0, {}},
      {{10, -5, 20, -1}, 0, {}},
      {{0, -20, 0, 120}, 1, {0, 0, 0, 99}},  // on the line x = 0: inside
      {{50, 50, 150, 100}, 1, {50, 50, 99, 74.5}},
      {{120, 50, 50, 120}, 1, {99, 71, 71, 99}},  // both ends moved
  };
  for (const ClipCase& c : cases) {
    double a = c.in[0], b = c.in[1], d = c.in[2], e = c.in[3];
    // Starts nonzero so that a call which left visible unset would fail the cases that expect 0.
    int32_t visible = -5;
    clip_segment(a, b, d, e, visible);
    SCOPED_TRACE(testing::Message() << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3]);
    EXPECT_EQ(visible != 0, c.visible != 0);
    if (c.visible) {
      EXPECT_DOUBLE_EQ(a, c.out[0]);
      EXPECT_DOUBLE_EQ(b, c.out[1]);
      EXPECT_DOUBLE_EQ(d, c.out[2]);
      EXPECT_DOUBLE_EQ(e, c.out[3]);
    }
  }
}

TEST(ClipSegment, LeavesSegmentsAloneWhilePrinting) {
  double x0 = 0, y0 = 0, x1 = 99, y1 = 99;
  clip_set_rect(x0, y0, x1, y1);
  g_fake_printing = 1;
  double a = -1000, b = 0, d = 1000, e = 0;
  int32_t visible = 0;
  clip_segment(a, b, d, e, visible);
  g_fake_printing = 0;
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(a, -1000);
  EXPECT_EQ(d, 1000);
}
}  // namespace
