// PROVISIONAL: graphics/ stand-in: the view window's procedure and the cursors replace it.
// Least forms of the view window's services that the device layer calls: there
// is no cross-hair, no resize count-down, and the pump hands one Qt event step.
#include <QCoreApplication>
#include <QEventLoop>

#include "graphics/kernel_services.h"

void draw_crosshair(int32_t) {}
int32_t crosshair_visible() { return 0; }
void load_cursors() {}
int32_t resize_countdown_running() { return 0; }

void pump_one_message(int32_t wait) {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}
