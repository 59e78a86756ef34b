/*
 * Checks the pen colour lookup and the cursor reset against a global palette and a global call
 * log, which a test sets up afresh before it calls the helpers.
 */
#include "runtime/view_helpers.h"

#include <gtest/gtest.h>

#include "runtime/fakes/graphics_fakes_view.h"

namespace {
TEST(ViewHelpers, PenColours) {
  g_fake_palette = ViewPalette{};
  g_fake_palette.table_size1 = 10;
  g_fake_palette.table_size2 = 8;  // usable pens 1..4
  for (int i = 0; i < 10; ++i)
    g_fake_palette.entries.push_back({uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2), 0});
  g_fake_palette.background[0] = 1;
  g_fake_palette.background[1] = 2;
  g_fake_palette.background[2] = 3;
  uint8_t c[3];
  get_pen_rgb(2, c);  // entry 5, blue first
  EXPECT_EQ(c[0], 52);
  EXPECT_EQ(c[1], 51);
  EXPECT_EQ(c[2], 50);
  get_pen_rgb(-1, c);
  EXPECT_EQ(c[0], 3);
  EXPECT_EQ(c[2], 1);
  // The usable count is min(10, 8) - 4 = 4, so 5 is the first pen past it.
  for (int pen : {0, 5, -2, 300}) {
    get_pen_rgb(pen, c);  // the colour of pen 1 (entry 4)
    EXPECT_EQ(c[2], 40) << pen;
  }
  g_fake_palette.entries.resize(3);  // a palette shorter than its sizes
  // Pen 1 looks up index 1 + 3 = 4, past the three entries left.
  get_pen_rgb(1, c);
  EXPECT_EQ(c[0], 0);
}

TEST(ViewHelpers, ResetCursorHidesShowsAndFlushes) {
  g_fake_view_calls.clear();
  reset_cursor_f();
  EXPECT_EQ(g_fake_view_calls, "a0 a1 f ");
}
}  // namespace
