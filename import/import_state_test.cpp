#include "import/import_state.h"

#include <gtest/gtest.h>

#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "runtime/testing/qt_app.h"

TEST(ImportState, TheNoDrawSwitchReachesTheDeviceAndEndsTheDxfRead) {
  int32_t reading = 1;
  FLAG_READING_DXF(reading);
  int32_t on = 1;
  SET_NO_DRA_W(on);
  EXPECT_EQ(import_display_state.no_draw, 1);
  EXPECT_EQ(graphics_device.no_draw, 1);
  EXPECT_EQ(IQ_FLAG_READING_DXF(), 1);
  int32_t off = 0;
  SET_NO_DRA_W(off);
  EXPECT_EQ(graphics_device.no_draw, 0);
  EXPECT_EQ(IQ_FLAG_READING_DXF(), 0);
}

TEST(ImportState, TheColoursAReadAddedAreKept) {
  ensure_qt_app();
  openg();
  for (int32_t pen = 1; pen <= 300; ++pen) {
    int32_t rgb = pen_colour_rgb(pen);
    set_palette_pen(pen, rgb);
  }
  reset_rgb_pens();
  EXPECT_EQ(rgb_to_pen(1, 2, 3), 301);
  EXPECT_EQ(rgb_to_pen(4, 5, 6), 302);
  UPDATE_RGB_PENS();
  EXPECT_EQ(import_display_state.rgb_pens, (std::vector<int32_t>{0x010203, 0x040506}));
  closeg();
}
