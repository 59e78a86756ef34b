#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Add/Edit QA Symbol Attributes: the number edit 741 after label 5701 with
// its change mark 740; eight rows, each a tag label (721-728), an edit box
// (711-718), an editable list (750-757), a fixed list (850-857), only one of
// the three shown, and a change mark (731-738); the buttons 5702 (Previous)
// and 5703 (Next), the check box 5704 (use values as default); OK (1) and
// Cancel (2).
QDialog* build_dialog_5700(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* number = new QHBoxLayout;
  number->addWidget(plain_label(dialog, 5701));
  auto* edit = dialog_control<QLineEdit>(dialog, 741);
  edit->setMaxLength(255);
  number->addWidget(edit, 1);
  number->addWidget(plain_label(dialog, 740));
  column->addLayout(number);

  auto* rows = new QGridLayout;
  rows->setColumnStretch(1, 1);
  rows->setColumnMinimumWidth(2, 12);
  for (int32_t i = 0; i < 8; ++i) {
    rows->addWidget(plain_label(dialog, 721 + i), i, 0);
    auto* value = dialog_control<QLineEdit>(dialog, 711 + i);
    value->setMaxLength(254);
    rows->addWidget(value, i, 1);
    auto* editable = dialog_control<QComboBox>(dialog, 750 + i);
    editable->setEditable(true);
    editable->hide();
    rows->addWidget(editable, i, 1);
    auto* fixed = dialog_control<QComboBox>(dialog, 850 + i);
    fixed->hide();
    rows->addWidget(fixed, i, 1);
    rows->addWidget(plain_label(dialog, 731 + i), i, 2);
  }
  column->addLayout(rows);

  auto* pages = new QHBoxLayout;
  pages->addWidget(dialog_control<QPushButton>(dialog, 5702, "Previous"));
  pages->addWidget(dialog_control<QPushButton>(dialog, 5703, "Next"));
  pages->addStretch(1);
  column->addLayout(pages);
  column->addWidget(dialog_control<QCheckBox>(dialog, 5704));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
