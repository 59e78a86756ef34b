// Fake of the frame's text measure for the runtime's dialogs: the text covers
// the whole item.
#include <QWidget>

#include "resources/dialogs.h"
#include "runtime/upcalls.h"

int32_t measure_dialog_item_text(QWidget* dialog, int32_t item_id, int32_t, int32_t& left, int32_t& top,
                                 int32_t& right, int32_t& bottom) {
  QWidget* item = dialog_item(dialog, item_id);
  if (!item) return 0;
  const QPoint at = item->mapTo(dialog, QPoint(0, 0));
  left = at.x();
  top = at.y();
  right = left + item->width();
  bottom = top + item->height();
  return 1;
}
