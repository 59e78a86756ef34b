#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {
QLabel* label(QDialog* dialog, const char* text, int32_t id) {
  auto* l = new QLabel(text, dialog);
  set_dialog_item_id(l, id);
  return l;
}
QLineEdit* edit(QDialog* dialog, int32_t id) {
  auto* e = new QLineEdit(dialog);
  set_dialog_item_id(e, id);
  return e;
}
}  // namespace

QDialog* build_dialog_5590(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Edit text");
  auto* grid = new QGridLayout(dialog);

  grid->addWidget(label(dialog, "Text", 205), 0, 0);
  QLineEdit* text = edit(dialog, 201);
  text->setMinimumWidth(300);
  grid->addWidget(text, 0, 1, 1, 3);
  grid->addWidget(label(dialog, "Size", 203), 1, 0);
  grid->addWidget(edit(dialog, 202), 1, 1);
  grid->addWidget(label(dialog, "Width Scaling", 206), 2, 0);
  grid->addWidget(edit(dialog, 204), 2, 1);

  auto* ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  grid->addWidget(ok, 3, 2);
  auto* cancel = new QPushButton("Cancel", dialog);
  set_dialog_item_id(cancel, 2);
  grid->addWidget(cancel, 3, 3);
  return dialog;
}
