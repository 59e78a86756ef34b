#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Measurement Styles / Pens: at the left the pickers 527 (dimension pen),
// 528 (text), 529 (text background) and the arrowhead list 530 after their
// labels 5774-5777, the check box 5778 (extension lines) and the grid of
// label kinds (rows 5771-5773) with their borders 777-779 (column 5780) and
// blank backgrounds 774-776 (column 5781); at the right the preview frame
// 5779; status line 114; OK (1) and Cancel (2).
QDialog* build_dialog_5770(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* sides = new QHBoxLayout;
  column->addLayout(sides);

  auto* left = new QVBoxLayout;
  sides->addLayout(left);
  auto* pens = new QGridLayout;
  left->addLayout(pens);
  const int32_t labels[] = {5774, 5775, 5776, 5777};
  const int32_t lists[] = {527, 528, 529, 530};
  for (int row = 0; row < 4; ++row) {
    pens->addWidget(plain_label(dialog, labels[row]), row, 0);
    auto* list = dialog_control<QComboBox>(dialog, lists[row]);
    list->setMinimumWidth(150);
    pens->addWidget(list, row, 1);
  }
  left->addWidget(dialog_control<QCheckBox>(dialog, 5778));

  auto* kinds = new QGridLayout;
  left->addLayout(kinds);
  kinds->addWidget(plain_label(dialog, 5780), 0, 1);
  kinds->addWidget(plain_label(dialog, 5781), 0, 2);
  const int32_t rows[] = {5771, 5772, 5773};
  const int32_t borders[] = {777, 778, 779};
  const int32_t blanks[] = {774, 775, 776};
  for (int row = 0; row < 3; ++row) {
    kinds->addWidget(plain_label(dialog, rows[row]), row + 1, 0);
    kinds->addWidget(dialog_control<QCheckBox>(dialog, borders[row]), row + 1, 1, Qt::AlignHCenter);
    kinds->addWidget(dialog_control<QCheckBox>(dialog, blanks[row]), row + 1, 2, Qt::AlignHCenter);
  }
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  sides->addLayout(right);
  auto* frame = dialog_control<QFrame>(dialog, 5779);
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(300, 220);
  right->addWidget(frame);
  right->addStretch(1);

  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
