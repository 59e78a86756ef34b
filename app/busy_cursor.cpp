// The busy cursor: while its flag is set every window of the program shows
// the hourglass (the application's override cursor), whatever cursor the
// window itself would show.
#include <QCursor>
#include <QGuiApplication>

#include "app/busy_cursor.h"
#include "app/frame_bars.h"
#include "app/help_dde.h"
#include "graphics/cursors.h"
#include "graphics/input_events.h"
#include "runtime/upcalls.h"

namespace {
int32_t g_busy = 0;
bool g_overridden = false;

void show_busy(bool on) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (on && !g_overridden) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (!on && g_overridden) QGuiApplication::restoreOverrideCursor();
  g_overridden = on;
}
}  // namespace

int32_t set_busy_cursor(int32_t flag) {
  const int32_t previous = g_busy;
  g_busy = flag & 0xff;
  // While the GPS link is connected the arrow stays: the position keeps
  // moving on the view.
  const bool gps = g_busy != 0 && gps_link_connected();
  show_busy(g_busy != 0 && !gps);
  if (gps) reset_cursor_on_key();
  clear_pen_cursor_flag();
  return previous;
}

int32_t busy_cursor_on() { return g_busy; }

void flush_input_events() { flush_input_rings(1000); }
