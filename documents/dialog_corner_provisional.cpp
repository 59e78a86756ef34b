// PROVISIONAL: documents/ stand-in: the layout and page selection dialogs' corner rule replaces it.
// Always places the dialog in the view's corner (there is no no-corner flag yet).
#include <QWidget>

#include "documents/dialog_corner.h"
#include "runtime/upcalls.h"

void place_dialog_corner(QWidget* dialog) {
  QWidget* view = view_window();
  if (dialog == nullptr || view == nullptr) return;
  dialog->adjustSize();
  const QPoint corner = view->mapToGlobal(QPoint(view->width(), view->height()));
  dialog->move(corner - QPoint(dialog->frameGeometry().width() + 15, dialog->frameGeometry().height() + 15));
}
