/*
 * Builds the markup settings dialog as two columns side by side, the settings at the left and a
 * preview frame at the right, with the status line and the buttons below both. Controls are tagged
 * with numeric ids, by which other code can reach them. The lists get no entries here and no radio
 * button is checked.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Markup Settings: in group 5231 the size radio buttons 5232 (automatic,
// combo 5240) and 5233 (fixed, edit 316); the pen pickers 523 (mark-up pen),
// 525 (text) and 524 (text background) after their labels 5234, 5236 and
// 5235; the check boxes 5238 and 5241 with their labels 5780 and 5242; the
// preview frame 5779 at the right; status line 114; OK (1) and Cancel (2).
QDialog* build_dialog_5230(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  // Has no parent until addLayout hands it to the column, which then owns it.
  auto* sides = new QHBoxLayout;
  column->addLayout(sides);

  auto* left = new QVBoxLayout;
  sides->addLayout(left);
  auto* size = dialog_control<QGroupBox>(dialog, 5231);
  auto* grid = new QGridLayout(size);
  // A button group is exclusive by default, so checking one size clears the other. As a child of
  // the group box it is deleted with it.
  auto* sizes = new QButtonGroup(size);
  auto* automatic = dialog_control<QRadioButton>(size, 5232);
  auto* fixed = dialog_control<QRadioButton>(size, 5233);
  sizes->addButton(automatic);
  sizes->addButton(fixed);
  grid->addWidget(automatic, 0, 0);
  grid->addWidget(dialog_control<QComboBox>(size, 5240), 0, 1);
  grid->addWidget(fixed, 1, 0);
  auto* fixed_size = dialog_control<QLineEdit>(size, 316);
  fixed_size->setMaxLength(255);
  grid->addWidget(fixed_size, 1, 1);
  left->addWidget(size);

  auto* pens = new QGridLayout;
  left->addLayout(pens);
  // The two arrays are read in step, so their order must match: row 1 pairs label 5236 with picker
  // 525, row 2 label 5235 with 524.
  const int32_t labels[] = {5234, 5236, 5235};
  const int32_t pickers[] = {523, 525, 524};
  for (int row = 0; row < 3; ++row) {
    pens->addWidget(plain_label(dialog, labels[row]), row, 0);
    auto* picker = dialog_control<QComboBox>(dialog, pickers[row]);
    picker->setMinimumWidth(150);
    pens->addWidget(picker, row, 1);
  }
  auto* checks = new QHBoxLayout;
  for (auto [box, label] : {std::pair{5238, 5780}, std::pair{5241, 5242}}) {
    checks->addWidget(dialog_control<QCheckBox>(dialog, box));
    checks->addWidget(plain_label(dialog, label));
    checks->addSpacing(12);
  }
  checks->addStretch(1);
  left->addLayout(checks);
  // Takes up spare height, so the settings stay at the top.
  left->addStretch(1);

  auto* frame = dialog_control<QFrame>(dialog, 5779);
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(260, 180);
  sides->addWidget(frame, 0, Qt::AlignTop);

  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
