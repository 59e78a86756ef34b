#include "database/fakes/clear_hooks_log.h"
#include "graphics/device.h"
#include "graphics/testing/device_fixture.h"
#include "runtime/testing/trace_capture.h"

namespace {

void clear_view() {
  int32_t view = 1;
  clear_viewport(view);
}

}  // namespace

using Background = DeviceTest;

TEST_F(Background, SaveAndRestoreRoundTrip) {
  scribble();
  const QImage picture = graphics_device.front.copy(0, 0, 64, 48);
  int32_t flags = 2, exists = 0;
  save_background(flags, exists);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(graphics_device.repaint_from_bitmap, 1);
  EXPECT_EQ(graphics_device.skip_full_redraw_once, 0);
  clear_view();
  restore_background(exists);
  EXPECT_TRUE(graphics_device.front.copy(0, 0, 64, 48) == picture);

  // While held, a restore leaves the window alone.
  int32_t hold = 1;
  hold_background(hold);
  clear_view();
  restore_background(exists);
  EXPECT_EQ(at(10, 10), white());
  hold = 0;
  hold_background(hold);

  // A save while drawing goes to the bitmap does nothing.
  int32_t target = 10;
  select_target(target);
  flags = 1;
  exists = -5;
  save_background(flags, exists);
  EXPECT_EQ(exists, -5);
}

TEST_F(Background, RestoreAtAnOffsetFillsTheUncoveredStrips) {
  colour(1);
  fill_box(-1, -1, 64, 48);  // the whole view red
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  scribble();
  int32_t x = 10, y = 5, old_x = 0, old_y = 0;
  restore_background_at(x, y, old_x, old_y);
  // Device pixels: the picture moved right by 10 and down by 5.
  const QImage& f = graphics_device.front;
  EXPECT_EQ(f.pixel(5, 20) & 0xffffff, white());  // left strip: background
  EXPECT_EQ(f.pixel(30, 2) & 0xffffff, white());  // top strip
  EXPECT_EQ(f.pixel(12, 7) & 0xffffff, 0xff0000u);
  EXPECT_EQ(f.pixel(63, 47) & 0xffffff, 0xff0000u);
}

TEST_F(Background, TheReadoutAreaIs320By40) {
  TearDown();
  open(true, 400, 100);
  colour(1);
  fill_box(-1, -1, 400, 100);
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  clear_view();
  restore_readout_area();
  const QImage& f = graphics_device.front;
  EXPECT_EQ(f.pixel(0, 0) & 0xffffff, 0xff0000u);
  EXPECT_EQ(f.pixel(319, 39) & 0xffffff, 0xff0000u);
  EXPECT_EQ(f.pixel(320, 39) & 0xffffff, white());
  EXPECT_EQ(f.pixel(319, 40) & 0xffffff, white());
}

TEST_F(Background, RepaintUsesTheBitmapWhenFlaggedElseRedrawsOnce) {
  scribble();
  const QImage picture = graphics_device.front.copy(0, 0, 64, 48);
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  clear_view();
  EXPECT_EQ(set_bg_repaint_c(1), 1);
  clear_hooks_fake.calls.clear();
  repaint_view(0);
  EXPECT_TRUE(clear_hooks_fake.calls.empty());  // no redraw
  EXPECT_TRUE(graphics_device.front.copy(0, 0, 64, 48) == picture);

  // Skip-once is used once, then a full redraw clears the view and redraws.
  graphics_device.repaint_from_bitmap = 0;
  EXPECT_EQ(set_bg_repaint_c(2), 1);
  graphics_device.repaint_from_bitmap = 0;
  repaint_view(0);
  EXPECT_TRUE(clear_hooks_fake.calls.empty());
  EXPECT_EQ(graphics_device.skip_full_redraw_once, 0);
  repaint_view(1);
  // One redraw of the view as it is (it does not show the whole drawing).
  EXPECT_EQ(clear_hooks_fake.calls, std::vector<std::string>{"SETVMD 1"});
  EXPECT_EQ(at(10, 10), white());
  EXPECT_EQ(current_viewport, 1);
}

TEST_F(Background, InvertingTheBitmapMatchesANewBackground) {
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  int32_t mode = 0;
  invert_background(mode);
  restore_background(exists);
  EXPECT_EQ(at(5, 5), black());
}

TEST_F(Background, TheWholeViewIsVisibleToTheSave) {
  EXPECT_EQ(rect_in_visible_area(1, 1, 2, 2), 0);  // nothing recorded yet
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  EXPECT_EQ(graphics_device.whole_window_visible, 1);
  EXPECT_EQ(rect_in_visible_area(1, 1, 62, 46), 1);
  EXPECT_EQ(rect_in_visible_area(0, 1, 62, 46), 0);
  EXPECT_EQ(rect_in_visible_area(1, 1, 63, 46), 0);
  clear_visible_area();
  EXPECT_EQ(rect_in_visible_area(1, 1, 2, 2), 0);
}
