#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Drawings Print Selection: the report list 1000 of the open drawings (name,
// number, printer icon), the hints 5101 and 5102 below it, the status line
// 114, OK (1) and Cancel (2).
QDialog* build_dialog_5100(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->resize(460, 320);
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(10, 10, 10, 10);
  auto* list = dialog_control<QTreeWidget>(dialog, 1000);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setColumnCount(3);
  list->header()->setSectionsClickable(true);
  list->header()->setSortIndicatorShown(false);
  column->addWidget(list, 1);
  for (int32_t id : {5101, 5102}) column->addWidget(plain_label(dialog, id));
  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
