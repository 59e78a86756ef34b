/*
 * Checks the GPS position marker and the routines that redirect the view's drawing by what they
 * leave behind: pixels of the front image, the marker's fields, viewport record 1 and the calls
 * logged by the fakes. Marker and logs are globals that outlive a test, so SetUp puts the marker
 * or the hook log back to a known state before a body runs. The ring test measures red pixels,
 * while the last test makes each swap and undoes it, emptying the hook log in between.
 */
#include "graphics/view_output.h"

#include <algorithm>

#include "database/fakes/clear_hooks_log.h"
#include "graphics/cursors.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/input_events.h"
#include "graphics/testing/kernel_fixture.h"

namespace {

class PositionMarkerTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    scribble();
    fake_input_world() = FakeInputWorld{};
    position_marker = PositionMarker{};
    position_marker.enabled = 1;
  }
  // Left enabled, the global marker would carry over into later tests, so it returns to its
  // defaults before the base fixture closes.
  void TearDown() override {
    position_marker = PositionMarker{};
    KernelTest::TearDown();
  }
  static void update(double x, double y) { draw_position_marker(x, y, 0, 0, 0); }
};

TEST_F(PositionMarkerTest, AnUpdateRightAfterAnAutomaticRecentreIsNotDrawn) {
  const QImage before = graphics_device.front.copy();
  fake_input_world().gps_auto_centring = 1;
  update(20, 20);
  EXPECT_EQ(fake_input_world().calls, std::vector<std::string>{"AUTO_PAN_CENTER 20 20"});
  EXPECT_EQ(position_marker.drawn, 1);
  const int32_t first_x = position_marker.drawn_x;
  EXPECT_EQ(first_x, to_device_x(20));
  EXPECT_FALSE(graphics_device.front == before);
  update(30, 25);  // right after the re-centre: not drawn
  EXPECT_EQ(position_marker.drawn_x, first_x);
  EXPECT_EQ(position_marker.recentring, 0);
  update(30, 25);  // the next is
  EXPECT_EQ(position_marker.drawn_x, to_device_x(30));
  EXPECT_EQ(position_marker.drawn_y, to_device_y(25));
  draw_position_marker(0, 0, 0, 0, 1);
  EXPECT_EQ(position_marker.drawn, 0);
  EXPECT_EQ(position_marker.drawn_x, -10000);
  EXPECT_EQ(position_marker.drawn_y, -10000);
  // Equality with the whole earlier image also proves that moving the marker from 20 to 30 left
  // nothing behind at its first place.
  EXPECT_TRUE(graphics_device.front == before);
}

TEST_F(PositionMarkerTest, NoMarkerWhileHeldDisabledOrDuringACommand) {
  fake_input_world().gps_auto_centring = 1;
  fake_input_world().command_running = 1;
  update(10, 10);  // drawn, but a running command is not re-centred under
  EXPECT_TRUE(fake_input_world().calls.empty());
  EXPECT_EQ(position_marker.drawn, 1);
  // A cleared view no longer shows it: the next update draws afresh.
  int32_t view = 1;
  clear_viewport(view);
  EXPECT_EQ(position_marker.drawn, 0);
  position_marker.enabled = 0;
  update(12, 12);
  EXPECT_EQ(position_marker.drawn, 0);
}

class ViewOutput : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    clear_hooks_fake.calls.clear();
  }
};

// The box grows to x 75..125 and y 30..210, so 50 wide and 180 high. The height limit is 50 - 8 =
// 42, the excess 138; half of it lifts the bottom to 99 and the top becomes 141, which keeps the
// centre at y 120.
TEST_F(ViewOutput, AHighlightRingAroundATallNarrowBoxIsCutToItsWidthLessEight) {
  open(true, 200, 240);
  int32_t x1 = 95, y1 = 70, x2 = 105, y2 = 170;  // 10 x 100
  draw_highlight_ring(x1, y1, x2, y2);
  // Inverted extremes: with no red pixel found, right - left stays -1001 and the size checks fail.
  int32_t left = 1000, right = -1, top = 1000, bottom = -1;
  const QImage& img = graphics_device.front;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xffffff) == 0xff0000) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // The ring's box is 50 x 42, drawn with a pen 4 pixels wide about its outline.
  EXPECT_NEAR(right - left, 50, 4);
  EXPECT_NEAR(bottom - top, 42, 4);
  EXPECT_NEAR((left + right) / 2.0, to_device_x(100), 2);
  EXPECT_NEAR((top + bottom) / 2.0, to_device_y(120), 2);
}

TEST_F(ViewOutput, OtherContextsAndSizesSwapRecordOneAndFitTheGeometry) {
  QImage copy(30, 20, QImage::Format_RGB32);
  DeviceContext dc;
  dc.select_image(&copy);
  int32_t old_w = 0, old_h = 0;
  set_output_dc(&dc, 30, 20, old_w, old_h);
  EXPECT_EQ(old_w, 64);
  EXPECT_EQ(old_h, 48);
  EXPECT_EQ(graphics_device.output_dc, &dc);
  EXPECT_EQ(viewport_table[1].width, 30);
  EXPECT_EQ(XJMCDP.IVWID, 30);  // ADJBOR
  // The local context and its image die with this test, so the output must point back at the
  // screen before the body ends.
  restore_screen_target(old_w, old_h);
  EXPECT_EQ(graphics_device.output_dc, &graphics_device.screen);
  EXPECT_EQ(viewport_table[1].width, 64);
  EXPECT_EQ(XJMCDP.IVHGT, 48);
  EXPECT_EQ(clear_hooks_fake.calls, (std::vector<std::string>{"SETCLI", "SETCLI"}));
  EXPECT_EQ(fake_device_world().calls.back(), "RESTORE_DISPLAY_SCALE");

  clear_hooks_fake.calls.clear();
  int32_t w = 48, h = 64;
  push_view_size(w, h);
  EXPECT_EQ(viewport_table[1].width, 48);
  EXPECT_EQ(XJMCDP.IVWID, 48);
  int32_t refit = 1;
  pop_view_size(refit);
  EXPECT_EQ(viewport_table[1].width, 64);
  EXPECT_EQ(XJMCDP.IVWID, 64);
  // The first pop zeroed the saved size, so this one returns early; the two SETCLI calls below
  // come from the push and the first pop.
  pop_view_size(refit);  // nothing saved: nothing to do
  EXPECT_EQ(clear_hooks_fake.calls, (std::vector<std::string>{"SETCLI", "SETCLI"}));
}

}  // namespace
