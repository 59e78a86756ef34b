/*
 * Holds the background-repaint flag at 1 during exec, then sets it to 0.
 */
#include "documents/modal_dialog.h"

#include <QDialog>

#include "runtime/upcalls.h"

int32_t modal_dialog(QDialog& dialog) {
  int32_t open = 1, closed = 0;
  set_bg_repaint(open);
  const int32_t result = dialog.exec();
  set_bg_repaint(closed);
  return result;
}
