#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Measurement Settings: under the heading 5726 the radio button 5728 (fixed
// scale) with the "1  :" label 451, the scale edit 452 and Calibrate 5734,
// and the radio button 5727 (DIMLFAC) with the "1  :" label 473 and the
// DIMLFAC value 435; the units system 434, format 431 (hidden with its label
// 5729), precision 433, length unit 578 and area unit 579 combos after their
// labels 5730, 5729, 5732, 5733, 5736; the checks 5731 (unit label) and 5735
// (make default); the samples 589 (length) and 588 (area) after label 5737;
// Styles / Pens 5738; status line 114; OK (1) and Cancel (2).
QDialog* build_dialog_5725(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  column->addWidget(plain_label(dialog, 5726));

  auto* scale_row = new QHBoxLayout;
  column->addLayout(scale_row);
  scale_row->addWidget(dialog_control<QRadioButton>(dialog, 5728));
  scale_row->addWidget(dialog_control<QLabel>(dialog, 451, "1  :"));
  auto* scale = dialog_control<QLineEdit>(dialog, 452);
  scale->setMaxLength(63);
  scale_row->addWidget(scale);
  scale_row->addWidget(dialog_control<QPushButton>(dialog, 5734));

  auto* factor_row = new QHBoxLayout;
  column->addLayout(factor_row);
  factor_row->addWidget(dialog_control<QRadioButton>(dialog, 5727));
  factor_row->addWidget(dialog_control<QLabel>(dialog, 473, "1  :"));
  factor_row->addWidget(plain_label(dialog, 435));
  factor_row->addStretch(1);

  auto* units = new QGridLayout;
  column->addLayout(units);
  const int32_t labels[] = {5730, 5729, 5732, 5733, 5736};
  const int32_t combos[] = {434, 431, 433, 578, 579};
  for (int row = 0; row < 5; ++row) {
    QLabel* label = plain_label(dialog, labels[row]);
    auto* combo = dialog_control<QComboBox>(dialog, combos[row]);
    combo->setMinimumWidth(150);
    units->addWidget(label, row, 0);
    units->addWidget(combo, row, 1);
    // The format is not offered: measured values are decimal.
    if (combos[row] == 431) {
      label->hide();
      combo->hide();
    }
  }
  column->addWidget(dialog_control<QCheckBox>(dialog, 5731));

  auto* samples = new QHBoxLayout;
  column->addLayout(samples);
  samples->addWidget(plain_label(dialog, 5737));
  samples->addWidget(plain_label(dialog, 589));
  samples->addWidget(plain_label(dialog, 588));
  samples->addStretch(1);

  column->addWidget(dialog_control<QCheckBox>(dialog, 5735));
  auto* styles = new QHBoxLayout;
  column->addLayout(styles);
  styles->addWidget(dialog_control<QPushButton>(dialog, 5738));
  styles->addStretch(1);
  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
