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
// modal: the wait of a run-time dialog, which acts on no frame event; a close
// requested meanwhile is kept for the main loop (it would otherwise be lost,
// and the program left open), and kept ones do not end its wait.
void pump(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y, bool modal) {
  kind = kEventNothing;
  const bool recorded = modal ? new_frame_event_pending() : frame_event_pending();
  const bool ready = recorded || handover_pending() || timer_tick_pending() || view_repaint_after_walk_due() != 0;
  QCoreApplication::processEvents(ready ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
  run_recorded_work();
  FrameEvent e;
  if (!(modal ? take_new_frame_event(e) : take_frame_event(e))) {
    window = nullptr;
    return;
  }
  if (modal) keep_close_request(e);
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

void pump_main_message(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y) {
  pump(window, kind, x, y, false);
}

void pump_main_message_plain(QWidget*& window, int32_t& kind, int32_t& x, int32_t& y) {
  pump(window, kind, x, y, true);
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
