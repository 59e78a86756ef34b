#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Printing ...: the printer and its port, the drawing, layout or page and
// named view being printed, the share of the graphics sent, and Cancel.
QDialog* build_dialog_5215(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  const int32_t rows[][2] = {{5216, 404}, {5217, 406}, {5218, 408}, {5219, 410}, {5281, 5282}, {5220, 412}};
  int row = 0;
  for (const auto& [label_id, field_id] : rows) {
    auto* label = new QLabel(dialog);
    set_dialog_item_id(label, label_id);
    grid->addWidget(label, row, 0);
    auto* field = new QLabel(dialog);
    field->setTextFormat(Qt::PlainText);
    field->setMinimumWidth(220);
    set_dialog_item_id(field, field_id);
    grid->addWidget(field, row, 1);
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(dialog);
  set_dialog_item_id(cancel, 2);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  grid->addLayout(buttons, row, 0, 1, 2);
  return dialog;
}
