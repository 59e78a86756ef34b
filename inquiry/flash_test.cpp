// Flashing a candidate: the highlight mode while it waits, the blink, the
// answers, a menu command meanwhile, and the view as it was afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "graphics/device.h"
#include "inquiry/testing/pick_fixture.h"
#include "views/upcalls.h"

namespace {

class Flash : public PickTest {
 protected:
  // Draws the line as the view shows it and keeps the picture.
  QImage shown_with(int32_t line) {
    // XJWL1 takes its argument by reference, so it gets a copy. The flush has to come before the
    // picture is taken, or pending line segments could be absent from it.
    int32_t n = line;
    XJWL1(n);
    flush_polyline();
    return graphics_device.front.copy();
  }
  // The line starts at -1, which tells a routine that answered 0 (nothing picked) from one that
  // wrote nothing. The mode is copied because GGETLN takes it by reference.
  static int32_t pick_line(int32_t mode, int32_t& cancel) {
    int32_t line = -1, m = mode;
    double x = 30, y = 20, z = 0;
    GGETLN(x, y, z, line, m, cancel);
    return line;
  }
};

// Mode 999 flashes even the lone line, so every case goes through a flash, on a deep and on a
// shallow display.
TEST_F(Flash, TheViewIsAsBeforeAfterEachAnswerAndTheHighlightShowsOnlyMeanwhile) {
  struct Case {
    int32_t depth, answer;
  };
  for (const Case c : {Case{32, kAccept}, Case{32, kReject}, Case{8, kAccept}, Case{8, kEnd}}) {
    start_empty_database();
    graphics_device.colour_bits = c.depth;
    const int32_t line = line_at(10, 20, 50, 20);
    const QImage before = shown_with(line);
    int32_t mode_meanwhile = 0;
    bool changed_meanwhile = false;
    // This step runs while the flash is waiting, the only time the highlight can be observed; it
    // then queues the answer that lets the flash finish.
    then([&] {
      mode_meanwhile = IQ_COLOUR();
      changed_meanwhile = graphics_device.front != before;
      queue_event(c.answer);
      queue_event(0);
    });
    int32_t cancel = -1;
    const int32_t picked = pick_line(999, cancel);
    const std::string label = std::to_string(c.depth) + " bits, answer " + std::to_string(c.answer);
    EXPECT_EQ(picked, c.answer == kAccept ? line : 0) << label;
    EXPECT_EQ(cancel, c.answer == kEnd ? 1 : 0) << label;
    EXPECT_EQ(mode_meanwhile, -2) << label;
    EXPECT_EQ(IQ_COLOUR(), 0) << label;
    EXPECT_TRUE(graphics_device.front == before) << label << ": the view's pixels are as before the flash";
    // At 8 bits the blink works through a palette entry and the pixels need not change, so a
    // visible difference is asked of the deeper display only.
    if (c.depth > 8) {
      EXPECT_TRUE(changed_meanwhile) << label << ": the overlay shows the line";
    }
  }
  // The device is shared by the tests, so the depth is put back for those that follow.
  graphics_device.colour_bits = 32;
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Flash, OnAShallowDisplayOnlyTheHighlightEntryBlinks) {
  graphics_device.colour_bits = 8;
  const int32_t line = line_at(10, 20, 50, 20);
  const QImage before = shown_with(line);
  // Looks at every wait until both phases were seen (a half-period is a
  // third of a second), then accepts.
  std::set<uint32_t> entries;
  bool redrawn = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The step puts itself back at the front of the script, so it runs again at the next wait. It
  // stops after two distinct colours or five seconds; the time limit keeps a highlight that does
  // not blink from hanging the test, and the size check below then fails. It captures itself by
  // reference, so it must outlive the pick.
  std::function<void()> look = [&] {
    entries.insert(palette_entry_rgb(3));
    if (graphics_device.front != before) redrawn = true;
    if (entries.size() < 2 && std::chrono::steady_clock::now() < give_up) {
      script_.push_front(look);
      return;
    }
    queue_event(kAccept);
    queue_event(0);
  };
  then(look);
  int32_t cancel = 0;
  EXPECT_EQ(pick_line(999, cancel), line);
  EXPECT_EQ(entries.size(), 2u) << "the entry alternates";
  EXPECT_EQ(entries.count(palette_entry_rgb(0)), 1u) << "one phase shows the background colour";
  EXPECT_FALSE(redrawn) << "nothing is drawn again during the blink";
  graphics_device.colour_bits = 32;
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Flash, AMenuCommandMeanwhileEndsThePick) {
  const int32_t line = line_at(10, 20, 50, 20);
  const QImage before = shown_with(line);
  // No button is queued: the flag alone has to end the wait.
  then([] { fake_input_world().pick_abort = 1; });
  int32_t cancel = 0;
  EXPECT_EQ(pick_line(999, cancel), 0);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(fake_input_world().pick_abort, 0) << "the flag is cleared again";
  EXPECT_EQ(IQ_COLOUR(), 0);
  EXPECT_TRUE(graphics_device.front == before);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
