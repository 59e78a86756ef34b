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
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(dialog);
  set_dialog_item_id(cancel, 2);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 0, 1, 3);
  return dialog;
}
