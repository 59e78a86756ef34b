#include "app/pumps.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "app/command_path.h"
#include "app/frame_events.h"
#include "app/status_bar.h"
#include "app/single_instance.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"

namespace {
void pump(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y) {
  kind = kEventNothing;
  const bool ready = frame_event_pending() || handover_pending() || timer_tick_pending();
  QCoreApplication::processEvents(ready ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
  run_recorded_work();
  FrameEvent e;
  if (!take_frame_event(e)) {
    window = nullptr;
    return;
  }
  if (e.has_path) restore_menu_path(e.path);
  window = e.window.data();
  kind = e.kind;
  x = e.x;
  y = e.y;
}
}  // namespace

int32_t run_recorded_work() {
  return serve_handovers() + dispatch_timer_ticks() + serve_view_requests() + serve_status_bar_requests();
}

void pump_main_message(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y) { pump(window, kind, x, y); }

void pump_main_message_plain(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y) {
  pump(window, kind, x, y);
}

void wait_input_event(int32_t& index, int32_t& kind, int32_t& x, int32_t& y) {
  QWidget* window = nullptr;
  pump_main_message(window, kind, x, y);
  if (kind == kEventNothing) {
    index = -12;
    return;
  }
  index = find_window_index(window);
  if (index == -12) {
    kind = -12;
    return;
  }
  if (kind == -10) {
    if (WindowCallback cb = window_table.entries[index].callback) cb(index);
  }
}
