// The event and key rings of the view window and the engine's wait routines
// over them. The window procedures only append to the rings; the waits handle
// window messages one at a time and then take the next entry.
#include "graphics/input_events.h"
#include "graphics/view_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <vector>

#include "graphics/blink_waits.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"

ViewInput view_input;

namespace {

struct EventEntry {
  int8_t code = 0;
  int32_t x = 0, y = 0;
};

struct EventRing {
  EventEntry entries[kRingSize];
  int32_t read = 0, write = 0;
} events;

struct KeyRing {
  uint8_t bytes[kRingSize] = {};
  int32_t read = 0, write = 0;
} keys;

int32_t advance(int32_t i) { return (i + 1) % kRingSize; }

// Sets the input-wait flag for a wait routine's duration; afterwards the
// pen state is applied again (the cross-hair left the XOR pen selected).
class InputWait {
 public:
  InputWait() : saved_(view_input.wait_active) { view_input.wait_active = 1; }
  ~InputWait() {
    view_input.wait_active = saved_;
    if (graphics_device.device_open) apply_pen_state();
  }

 private:
  int32_t saved_;
};

// What every wait returns: -1 becomes 0; a hit Ctrl+A break becomes 5.
int32_t finish(int32_t code) {
  if (code == -1) code = 0;
  if (view_input.ctrl_a_hit) {
    view_input.ctrl_a_hit = 0;
    code = 5;
  }
  return code;
}

// A redraw flushes the input before every block reference, thousands of times
// a second, and handing the window messages over costs more than drawing a
// small reference. A flush therefore hands them over only when the last hand-
// over is this long ago; what arrives in between is dropped by the next flush
// that does, or read by the next wait.
constexpr auto kFlushPumpInterval = std::chrono::milliseconds(10);
std::chrono::steady_clock::time_point last_flush_pump;

bool flush_pump_due() { return std::chrono::steady_clock::now() - last_flush_pump >= kFlushPumpInterval; }

// A flush's hand-over of the window messages, when one is due.
void pump_for_flush() {
  if (!flush_pump_due()) return;
  InputWait scope;
  pump_one_message(0);
}

// Input queued before recorded work (the redraw when a resize settles, a
// repaint, a timer's work) starts belongs to the command that waits for it:
// it is set aside while the work runs, so that a redraw neither takes a click
// made before it began as a request to stop nor drops it with the flushes it
// does before each block reference. What arrives while the work runs is
// queued behind it.
int32_t events_held = 0;  // pointer events set aside by the holders now in force

class QueuedInputHeld {
 public:
  QueuedInputHeld() {
    for (; events.read != events.write; events.read = advance(events.read))
      held_events_.push_back(events.entries[events.read]);
    for (; keys.read != keys.write; keys.read = advance(keys.read)) held_keys_.push_back(keys.bytes[keys.read]);
    events_held += static_cast<int32_t>(held_events_.size());
  }
  ~QueuedInputHeld() {
    events_held -= static_cast<int32_t>(held_events_.size());
    if (!held_events_.empty()) {
      std::vector<EventEntry> all = std::move(held_events_);
      for (; events.read != events.write; events.read = advance(events.read)) all.push_back(events.entries[events.read]);
      events.read = events.write = 0;
      for (const EventEntry& e : all) {
        if (advance(events.write) == events.read) break;  // full: the newest are dropped, as push_event does
        events.entries[events.write] = e;
        events.write = advance(events.write);
      }
    }
    if (!held_keys_.empty()) {
      std::vector<uint8_t> all = std::move(held_keys_);
      for (; keys.read != keys.write; keys.read = advance(keys.read)) all.push_back(keys.bytes[keys.read]);
      keys.read = keys.write = 0;
      for (uint8_t k : all) {
        if (advance(keys.write) == keys.read) break;
        keys.bytes[keys.write] = k;
        keys.write = advance(keys.write);
      }
    }
  }
  QueuedInputHeld(const QueuedInputHeld&) = delete;
  QueuedInputHeld& operator=(const QueuedInputHeld&) = delete;

 private:
  std::vector<EventEntry> held_events_;
  std::vector<uint8_t> held_keys_;
};

bool ready() {
  return events.read != events.write || key_waiting() != 0 || get_command_interrupt() != 0 || view_input.ctrl_a_hit;
}

}  // namespace

int32_t pointer_events_held() { return events_held; }

// ---- Rings --------------------------------------------------------------------------

void push_event(int32_t code, int32_t x, int32_t y) {
  view_input.last_x = x;
  view_input.last_y = y;
  const int32_t next = advance(events.write);
  if (next == events.read) return;  // full: dropped
  events.entries[events.write] = EventEntry{static_cast<int8_t>(code), x, y};
  events.write = next;
}

void queue_event(int32_t code) { push_event(code, view_input.last_x, view_input.last_y); }

int32_t next_event() {
  if (get_command_interrupt() != 0) return 4;
  if (events.read == events.write) return -1;
  const EventEntry& e = events.entries[events.read];
  events.read = advance(events.read);
  view_input.last_x = e.x;
  view_input.last_y = e.y;
  return e.code;
}

int32_t peek_event() { return events.read == events.write ? -1 : events.entries[events.read].code; }

void push_key(int32_t key) {
  if ((key & 0xff) == 0) return;
  const int32_t next = advance(keys.write);
  if (next == keys.read) return;
  keys.bytes[keys.write] = static_cast<uint8_t>(key);
  keys.write = next;
}

int32_t next_key() {
  if (keys.read == keys.write) return 0;
  const int8_t key = static_cast<int8_t>(keys.bytes[keys.read]);
  keys.read = advance(keys.read);
  return key;
}

int32_t key_waiting() { return keys.read == keys.write ? 0 : static_cast<int8_t>(keys.bytes[keys.read]); }

int32_t flush_input_rings(int32_t limit) {
  int32_t dropped = 0;
  for (int32_t i = 0; i < limit && keys.read != keys.write; ++i, ++dropped) keys.read = advance(keys.read);
  for (int32_t i = 0; i < limit && events.read != events.write; ++i, ++dropped) events.read = advance(events.read);
  return dropped;
}

void drop_pointer_events() {
  events.read = events.write;
  view_input.left = view_input.right = view_input.chord = 0;
}

bool skip_to_right_click() {
  for (int32_t i = events.read; i != events.write; i = advance(i)) {
    if (events.entries[i].code != 4) continue;
    events.read = i;
    return true;
  }
  return false;
}

// ---- The one-message pump -------------------------------------------------------------

void pump_one_message(int32_t wait) {
  last_flush_pump = std::chrono::steady_clock::now();
  if (wait && crosshair_drawn_bits() == 0) redraw_crosshair();
  if (QCoreApplication::instance()) {
    // Qt hands over every event that is waiting in one step; the handlers
    // queue them, so nothing is lost.
    // A repaint left for the end of a walk is done before the wait sleeps.
    const bool sleep = wait && view_repaint_after_walk_due() == 0;
    QCoreApplication::processEvents(sleep ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  }
  // While the view's window context is another one (an image being saved,
  // set_output_dc), the recorded work waits for the next pump after it: a
  // resize settle, repaint or zoom would fit the viewports to the window and
  // draw the screen's view in the middle of the image.
  if (graphics_device.window_dc == &graphics_device.screen) {
    QueuedInputHeld held;
    run_recorded_work();
  }
  redraw_crosshair();
}

void pump_once() { pump_one_message(0); }

// ---- Wait routines ------------------------------------------------------------------------

void wait_event(int32_t& code) {
  InputWait scope;
  pump_one_message(0);
  // Without an application nothing can arrive: the wait ends at once.
  while (!ready() && QCoreApplication::instance()) pump_one_message(1);
  code = finish(next_event());
}

void wait_event_blocking(int32_t& code) {
  InputWait scope;
  pump_one_message(ready() || !QCoreApplication::instance() ? 0 : 1);
  code = finish(next_event());
}

namespace {
// The next queued event as poll_event hands it over: releases at the head of
// the queue are consumed, a press at the head is left queued. A command
// chosen while one runs is seen as the right button, as by the waits, with
// an empty queue too.
int32_t take_polled_event() {
  if (get_command_interrupt() != 0) return finish(next_event());
  int32_t code = peek_event();
  while (code == 0) code = next_event();
  return finish(code);
}
}  // namespace

void poll_event(int32_t& code) {
  InputWait scope;
  pump_one_message(0);
  code = take_polled_event();
}

void poll_queued_event(int32_t& code) {
  InputWait scope;
  code = take_polled_event();
}

void wait_message_within(int32_t& hundredths) {
  InputWait scope;
  if (ready() || hundredths <= 0 || !QCoreApplication::instance()) {
    pump_one_message(0);
    return;
  }
  // The timer's expiry is the message that ends the wait when nothing else
  // comes first.
  QTimer expiry;
  expiry.setSingleShot(true);
  expiry.start(hundredths * 10);
  pump_one_message(1);
}

void read_pointer(double& x, double& y, int32_t& outside) {
  InputWait scope;
  pump_one_message(0);
  const ViewportRecord& r = viewport_table[current_viewport];
  x = view_input.last_x - r.left;
  y = r.top + r.height - view_input.last_y;
  outside = x < 0 || x > r.width || y < 0 || y > r.height ? 1 : 0;
}

void flush_keys() {
  pump_for_flush();
  keys.read = keys.write;
}

namespace input_event_flushes {

// What a flush of the buttons keeps of the queue, once its pump has run.
void keep_newest_button_event() {
  // Only the newest event stays; when it is a release, the press before it
  // stays too, so that a click that arrived whole (a two-button mouse pushes
  // both at the release, and one hand-over brings every waiting message) is
  // kept whole instead of leaving its release alone.
  int32_t keep = events.read == events.write ? 0 : 1;
  const int32_t count = (events.write - events.read + kRingSize) % kRingSize;
  const int32_t newest = (events.write - 1 + kRingSize) % kRingSize;
  if (count >= 2 && events.entries[newest].code == 0 &&
      events.entries[(newest - 1 + kRingSize) % kRingSize].code != 0)
    keep = 2;
  events.read = (events.write - keep + kRingSize) % kRingSize;
  view_input.left = view_input.right = view_input.chord = 0;
}

}  // namespace input_event_flushes

void flush_buttons() {
  pump_for_flush();
  input_event_flushes::keep_newest_button_event();
}

void flush_keys_and_buttons() {
  // One look at the clock for both flushes: when the pump runs for the keys,
  // the buttons' flush would not run it again so soon after; when it does
  // not, the buttons' flush would look again a few instructions later.
  pump_for_flush();
  keys.read = keys.write;
  input_event_flushes::keep_newest_button_event();
}

void read_key(int32_t& character) {
  InputWait scope;
  pump_one_message(0);
  if (character == '%') {
    int32_t last = 0;
    while (int32_t k = next_key()) last = k;
    character = last;
    return;
  }
  character = next_key();
}

void set_selecting(int32_t& flag) { view_input.selecting = flag; }

void arm_ctrl_a_break() {
  view_input.ctrl_a_armed = 1;
  view_input.ctrl_a_hit = 0;
}
