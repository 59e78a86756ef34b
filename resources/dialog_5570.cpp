#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Go To Page: the page field with the page count beside it, a status line
// for refused input, OK and Cancel.
QDialog* build_dialog_5570(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  auto* label = new QLabel(dialog);
  set_dialog_item_id(label, 5571);
  grid->addWidget(label, 0, 0);
  auto* page = new QLineEdit(dialog);
  page->setMaxLength(8);
  set_dialog_item_id(page, 331);
  grid->addWidget(page, 0, 1);
  auto* count = new QLabel(dialog);
  set_dialog_item_id(count, 5572);
  grid->addWidget(count, 0, 2);
  auto* status = new QLabel(dialog);
  status->setTextFormat(Qt::PlainText);
  set_dialog_item_id(status, 114);
  grid->addWidget(status, 1, 0, 1, 3);
  grid->addLayout(ok_cancel_row(dialog), 2, 0, 1, 3);
  return dialog;
}
