/*
 * Checks the reciprocals with unequal scales, so swapped axes would show, then sets the fakes to
 * 1.
 */
#include "runtime/pixel_size.h"

#include <gtest/gtest.h>

#include "runtime/fakes/graphics_fakes_pixel.h"

TEST(PixelSize, InvertsTheDisplayScales) {
  fake_display_scale_x = 4;
  fake_display_scale_y = 0.5;
  double dx = 0, dy = 0;
  GET_PIXEL_SIZE(dx, dy);
  EXPECT_EQ(dx, 0.25);
  EXPECT_EQ(dy, 2.0);
  fake_display_scale_x = fake_display_scale_y = 1.0;
}
