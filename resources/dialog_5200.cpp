#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Sending files to a printer port: the port (5202) after its label 5201, the
// file being sent (5204) after 5203, the percentage (5206) after 5205, and
// Cancel (2).
QDialog* build_dialog_5200(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  const int32_t rows[3][2] = {{5201, 5202}, {5203, 5204}, {5205, 5206}};
  for (int32_t r = 0; r < 3; ++r) {
    auto* label = new QLabel(dialog);
    set_dialog_item_id(label, rows[r][0]);
    grid->addWidget(label, r, 0);
    auto* value = new QLabel(dialog);
    value->setTextFormat(Qt::PlainText);
    value->setMinimumWidth(260);
    set_dialog_item_id(value, rows[r][1]);
    grid->addWidget(value, r, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(dialog);
  set_dialog_item_id(cancel, 2);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  grid->addLayout(buttons, 3, 0, 1, 2);
  return dialog;
}
