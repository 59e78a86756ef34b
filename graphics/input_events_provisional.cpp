// PROVISIONAL: graphics/ stand-in: the view window's input events replace it.
// The event queue without the view window's procedure: events arrive only
// through queue_event, and there are no keys, so a wait on an empty queue ends
// at once as a waiting key would end it.
#include <deque>

#include "graphics/device_open.h"
#include "graphics/input_events.h"
#include "graphics/kernel_services.h"

namespace {
std::deque<int32_t> events;

int32_t next_event() {
  if (events.empty()) return -1;
  const int32_t code = events.front();
  events.pop_front();
  return code;
}
}  // namespace

void queue_event(int32_t code) { events.push_back(code); }

void poll_event(int32_t& code) {
  pump_one_message(0);
  code = events.empty() ? -1 : events.front();
  while (code == 0) code = next_event();
}

void wait_event(int32_t& code) {
  pump_one_message(0);
  code = next_event();
  if (code == -1) code = 0;
}

void flush_buttons() {
  pump_one_message(0);
  if (events.size() > 1) events.erase(events.begin(), events.end() - 1);
}
