#include <vector>

#include "graphics/fakes/input_fakes.h"
#include "graphics/input_events.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/string_slots.h"

namespace {

class RedrawPoll : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    clear_redraw_interrupt();
    XJGPLT.NOSTOP = 0;
    XJFCIR.IFASKD = 0;
    g_print_running = 0;
    drain();
  }
  void TearDown() override {
    g_print_running = 0;
    drain();
    KernelTest::TearDown();
  }
  static void drain() { flush_input_rings(kRingSize); }
  static int32_t poll() {
    int32_t stop = -1;
    SAMXXX(stop);
    return stop;
  }
  static int32_t stop_messages() {
    int32_t n = 0;
    for (const std::string& m : fake_device_world().status_messages)
      n += m == "*** Display/Process termination requested ***";
    return n;
  }
};

TEST_F(RedrawPoll, ARightClickLatchesTheStopForTheRestOfTheRedraw) {
  queue_event(1);  // a left press does not stop, and stays queued
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(poll(), 0);
  drain();
  queue_event(0);
  queue_event(4);
  queue_event(0);
  queue_event(1);
  queue_event(0);
  EXPECT_EQ(poll(), 1);
  EXPECT_EQ(redraw_stop_latched(), 1);
  EXPECT_EQ(stop_messages(), 1);
  int32_t code = 0;
  poll_event(code);
  EXPECT_EQ(code, 0);  // PUCK0 waited for the release and dropped the rest
  // Every later poll of the same redraw stops again and repeats the message,
  // without needing another event.
  EXPECT_EQ(poll(), 1);
  EXPECT_EQ(poll(), 1);
  EXPECT_EQ(stop_messages(), 3);
  // The next redraw starts afresh.
  clear_redraw_interrupt();
  EXPECT_EQ(poll(), 0);
}

// A command chosen from the menu or a toolbar while one runs stops its
// redraw as a right click does, whatever the queue holds; the wait for the
// release of a press then ends instead of spinning (the pending command is
// all the waits report). What stays queued is dropped when the chosen
// command starts.
TEST_F(RedrawPoll, ACommandChosenDuringTheRedrawStopsIt) {
  for (const std::vector<int32_t>& queued : {std::vector<int32_t>{}, {1}, {1, 0}, {0, 1}}) {
    SCOPED_TRACE(testing::PrintToString(queued));
    clear_redraw_interrupt();
    for (int32_t code : queued) queue_event(code);
    fake_input_world().command_interrupt = 1;
    EXPECT_EQ(poll(), 1);
    EXPECT_EQ(redraw_stop_latched(), 1);
    fake_input_world().command_interrupt = 0;
    drain();
  }
}

TEST_F(RedrawPoll, ARightClickQueuedBehindAPressStopsTheRedraw) {
  struct Case {
    std::vector<int32_t> queued;
    int32_t stop;
    size_t left_queued;
  } cases[] = {
      {{1, 4, 0}, 1, 0},     // left held, right clicked
      {{1, 0, 4, 0}, 1, 0},  // a left click, then a right one
      {{2, 0, 4, 0}, 1, 0},
      {{1, 0, 1, 0}, 0, 4},  // left clicks wait for the next command
  };
  for (const Case& c : cases) {
    clear_redraw_interrupt();
    for (int32_t code : c.queued) queue_event(code);
    EXPECT_EQ(poll(), c.stop) << testing::PrintToString(c.queued);
    size_t left = 0;
    while (next_event() != -1) ++left;
    EXPECT_EQ(left, c.left_queued) << testing::PrintToString(c.queued);
  }
  EXPECT_EQ(stop_messages(), 3);
}

TEST_F(RedrawPoll, NoPollWhileUninterruptibleInFeedbackOrImporting) {
  const auto check_no_poll = [] {
    queue_event(4);
    EXPECT_EQ(poll(), 0);
    int32_t code = 0;
    poll_event(code);
    EXPECT_EQ(code, 4);  // left in the queue
    drain();
  };
  XJGPLT.NOSTOP = 1;
  check_no_poll();
  XJGPLT.NOSTOP = 0;
  XJFCIR.IFASKD = 33;
  check_no_poll();
  XJFCIR.IFASKD = 0;
  fake_device_world().import_running = 1;
  check_no_poll();
  fake_device_world().import_running = 0;
  EXPECT_EQ(stop_messages(), 0);
}

TEST_F(RedrawPoll, WhilePrintingTheCancelFlagAnswersAndEventsAreNotRead) {
  g_print_running = 1;
  queue_event(4);
  EXPECT_EQ(poll(), 0);
  fake_device_world().print_abort = 1;
  EXPECT_EQ(poll(), 1);
  EXPECT_EQ(redraw_stop_latched(), 0);
  int32_t code = 0;
  poll_event(code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(stop_messages(), 0);
}

class Readout : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    XJMODX = XjModxBlock{};
    XJMCDP.ILINHT = 10;
    XJMCDP.ICHWID = 2;
    int32_t slot = 6;
    FixedText<8> mark("before");
    ASSIGN_C_STRING(slot, mark);
  }
  // Coordinate tracking left on would show a readout in later tests' locates.
  void TearDown() override {
    XJMODX = XjModxBlock{};
    KernelTest::TearDown();
  }
  static int32_t changed_pixels(const QImage& before) {
    int32_t n = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) n += graphics_device.front.pixel(x, y) != before.pixel(x, y);
    return n;
  }
};

TEST_F(Readout, ShowsTheThreeCoordinatesInTheViewCorner) {
  XJMODX.tracking = 1;
  scribble();
  const QImage before = graphics_device.front.copy();
  double x = 12.5, y = -3.25, z = 123456789012.0;
  DISTRA(x, y, z);
  EXPECT_EQ(get_cstring(6), "        12.5000        -3.2500***************");
  // The box: margin 3 below a line height of 22, two lines high.
  EXPECT_EQ(XJMCDP.IRDY, 48 - 10 - 3 - 10 - 1);
  EXPECT_GT(changed_pixels(before), 0);
  // Blanked box from column 3, rows IRDY .. IRDY + ILINHT: its lower-left
  // corner is the background now.
  EXPECT_EQ(at(3, XJMCDP.IRDY), white());
}

TEST_F(Readout, NothingIsShownOrErasedWithoutTracking) {
  scribble();
  const QImage before = graphics_device.front.copy();
  double x = 1.0, y = 2.0, z = 3.0;
  DISTRA(x, y, z);
  double off = -1.0e19, zero = 0.0;
  DISTRA(off, zero, zero);
  EXPECT_EQ(changed_pixels(before), 0);
  EXPECT_EQ(get_cstring(6), "before");
  // Suppressed by the clipboard copy, or a raster document without a world file.
  XJMODX.tracking = 1;
  XJMODX.readout_suppressed = 1;
  DISTRA(x, y, z);
  XJMODX.readout_suppressed = 0;
  fake_device_world().raster_document = 1;
  DISTRA(x, y, z);
  EXPECT_EQ(changed_pixels(before), 0);
  fake_device_world().world_file = 1;
  DISTRA(x, y, z);
  EXPECT_GT(changed_pixels(before), 0);
}

}  // namespace
