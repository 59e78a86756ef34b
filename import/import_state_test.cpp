/*
 * Drives the no-draw switch and the added palette pens through global state, where order matters:
 * rgb_to_pen hands out numbers from 301, and UPDATE_RGB_PENS then carries only the pens not yet
 * made into the colour tables.
 */
#include "import/import_state.h"

#include <gtest/gtest.h>

#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "runtime/testing/qt_app.h"
#include "import/dxf_state.h"

TEST(ImportState, TheNoDrawSwitchReachesTheDeviceAndEndsTheDxfRead) {
  // Raised first, so that the 0 read at the end shows switching no-draw off cleared it.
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
  DXF.rgb_pens_made = 0;
  XJCOLR.rgb_pen_count = 0;
  EXPECT_EQ(rgb_to_pen(1, 2, 3), 301);
  EXPECT_EQ(rgb_to_pen(4, 5, 6), 302);
  UPDATE_RGB_PENS();
  // Pen n sits at index n - 1 with its first component in the highest of three bytes, so pen 301
  // from (1, 2, 3) is 0x010203 at index 300.
  EXPECT_EQ(XJCOLR.pen[300], 0x010203);
  EXPECT_EQ(XJPENX.rgb[301], 0x040506);
  EXPECT_EQ(XJCOLR.rgb_pen_count, 2) << "the sub-drawings written carry both pens";
  // A colour added later (a further pass of the read) becomes the next pen;
  // the pens made before are not made again.
  XJCOLR.pen[300] = 0;
  EXPECT_EQ(rgb_to_pen(7, 8, 9), 303);
  UPDATE_RGB_PENS();
  EXPECT_EQ(XJCOLR.pen[302], 0x070809);
  EXPECT_EQ(XJCOLR.pen[300], 0) << "pen 301 was made already";
  EXPECT_EQ(XJCOLR.rgb_pen_count, 3);
  EXPECT_EQ(DXF.rgb_pens_made, 3);
  DXF.rgb_pens_made = 0;
  XJCOLR.rgb_pen_count = 0;
  closeg();
}
