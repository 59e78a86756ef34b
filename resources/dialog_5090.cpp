#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Save Markup Edits?: the drawing's name after its label, then Save,
// Discard and Cancel; Save All and Discard All exist but start hidden.
QDialog* build_dialog_5090(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  auto* label = new QLabel(dialog);
  set_dialog_item_id(label, 5092);
  grid->addWidget(label, 0, 0);
  auto* name = new QLabel(dialog);
  name->setTextFormat(Qt::PlainText);
  name->setMinimumWidth(240);
  set_dialog_item_id(name, 211);
  grid->addWidget(name, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (int32_t id : {5094, 5095, 5096, 5097, 2}) {
    auto* button = new QPushButton(dialog);
    set_dialog_item_id(button, id);
    if (id == 5094) button->setDefault(true);
    if (id == 5096 || id == 5097) button->hide();
    buttons->addWidget(button);
  }
  grid->addLayout(buttons, 1, 0, 1, 2);
  return dialog;
}
