// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The dialog base units from Qt's default font, until the dialog toolkit is
// built (which replaces this file).
#include <QApplication>
#include <QFontMetrics>

#include "runtime/upcalls.h"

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
