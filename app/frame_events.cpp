#include "app/frame_events.h"

#include <algorithm>
#include <deque>

namespace {
std::deque<FrameEvent> g_events;
// A runaway producer (a stuck pointer flood) must not grow the queue without
// bound: the oldest pointer moves are dropped first.
constexpr size_t kMaxQueued = 4096;
// A close of a window requested while a modal wait ran (which takes the frame
// events but has no use for them): kept for the main loop, ahead of what
// came after.
std::deque<FrameEvent> g_closes_kept;
}  // namespace

void record_frame_event(QWidget* window, int32_t kind, int32_t x, int32_t y) {
  if (kind == -7 && !g_events.empty() && g_events.back().kind == -7 && g_events.back().window == window) {
    g_events.back().x = x;  // successive moves of one window merge into the last position
    g_events.back().y = y;
    return;
  }
  if (g_events.size() >= kMaxQueued) g_events.pop_front();
  g_events.push_back(FrameEvent{window, kind, x, y});
}

void record_command_event(QWidget* window, int32_t kind, const int32_t path[5]) {
  if (g_events.size() >= kMaxQueued) g_events.pop_front();
  FrameEvent e{window, kind, 0, 0, true, {}};
  std::copy(path, path + 5, e.path);
  g_events.push_back(e);
}

bool take_frame_event(FrameEvent& event) {
  if (!g_closes_kept.empty()) {
    event = g_closes_kept.front();
    g_closes_kept.pop_front();
    return true;
  }
  return take_new_frame_event(event);
}

bool take_new_frame_event(FrameEvent& event) {
  if (g_events.empty()) {
    event = FrameEvent{};
    return false;
  }
  event = g_events.front();
  g_events.pop_front();
  return true;
}

void keep_close_request(const FrameEvent& event) {
  if (event.kind == -15) g_closes_kept.push_back(event);
}

bool frame_event_pending() { return !g_closes_kept.empty() || !g_events.empty(); }

bool new_frame_event_pending() { return !g_events.empty(); }

void clear_frame_events() {
  g_events.clear();
  g_closes_kept.clear();
}

QEvent::Type FrameCommandEvent::type() {
  static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}
