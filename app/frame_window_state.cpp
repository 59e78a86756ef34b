// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The busy cursor only traced and the dialog base units
// from Qt's default font, until the cursor helpers and the dialog toolkit are
// built (which replace this file).
#include <QApplication>
#include <QFontMetrics>

#include "runtime/trace.h"
#include "runtime/upcalls.h"

void set_busy_cursor(int32_t flag) { ctrace_printf("set_busy_cursor(): %d\n", flag & 0xff); }

// Base units from the dialog font: average character width and line height.
void dialog_base_units(int32_t& bx, int32_t& by) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    bx = 8;
    by = 16;
    return;
  }
  QFontMetrics fm(QApplication::font());
  bx = fm.averageCharWidth();
  by = fm.height();
}
