// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// Least forms
// of the kernel services the device layer calls, until the view window
// procedure, the cursors and the display helpers are built (they replace this
// file): there is no cross-hair, no resize count-down, the pump hands one
// Qt event step, the repaint redraw only traces, and the display colours are
// the canvas colours of the pen table.
#include <QCoreApplication>
#include <QEventLoop>

#include "database/pen_colours.h"
#include "graphics/kernel_services.h"
#include "runtime/trace.h"

void draw_crosshair(int32_t) {}
int32_t crosshair_visible() { return 0; }
void load_cursors() {}
int32_t resize_countdown_running() { return 0; }

void pump_one_message(int32_t wait) {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void POPPED(int32_t& refit) { ctrace_printf("POPPED(%d): no entity display yet\n", refit); }

void DISPOPT(int32_t& contrast, int32_t& background) {
  contrast = XJCOLR.foreground;
  background = XJCOLR.background;
}

void SETTAB(int32_t& first, int32_t& last, int32_t& band) {
  ctrace_printf("SETTAB(%d, %d, %d)\n", first, last, band);
}
