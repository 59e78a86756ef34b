// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The least of the frame's window state that the message boxes
// and the folder set-up need (no frame window yet, no second copy, no busy
// cursor); replaced when the frame is built.
#include <QApplication>
#include <QFontMetrics>

#include "runtime/exit_hook.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

int32_t second_copy_flag() { return 0; }

QWidget* frame_window() { return nullptr; }

void set_busy_cursor(int32_t flag) { ctrace_printf("set_busy_cursor(): %d\n", flag & 0xff); }

// The frame's orderly shut-down does not exist yet; the only callers are
// fatal start-up errors, hence the failure code.
void exit_program() { program_exit(1); }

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
