#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Calibration / Calculate Scale: the drawing distance edit 576 (label 5751,
// "( inches )" 5756 hidden) with Get from Drawing 5753, the real-world
// distance edit 575 (label 5752, 5757 hidden) with the length unit combo
// 578, the calculated scale 574 (label 5754) and the scale edit 573 (label
// 5755); status line 114; OK (1) and Cancel (2).
QDialog* build_dialog_5750(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* grid = new QGridLayout;
  column->addLayout(grid);

  grid->addWidget(plain_label(dialog, 5751), 0, 0);
  grid->addWidget(dialog_control<QLineEdit>(dialog, 576), 0, 1);
  QLabel* drawing_inches = plain_label(dialog, 5756);
  drawing_inches->hide();
  grid->addWidget(drawing_inches, 0, 2);
  grid->addWidget(dialog_control<QPushButton>(dialog, 5753), 0, 3);

  grid->addWidget(plain_label(dialog, 5752), 1, 0);
  grid->addWidget(dialog_control<QLineEdit>(dialog, 575), 1, 1);
  QLabel* real_inches = plain_label(dialog, 5757);
  real_inches->hide();
  grid->addWidget(real_inches, 1, 2);
  grid->addWidget(dialog_control<QComboBox>(dialog, 578), 1, 3);

  grid->addWidget(plain_label(dialog, 5754), 2, 0);
  grid->addWidget(plain_label(dialog, 574), 2, 1);
  grid->addWidget(plain_label(dialog, 5755), 3, 0);
  auto* scale = dialog_control<QLineEdit>(dialog, 573);
  scale->setMaxLength(63);
  grid->addWidget(scale, 3, 1);

  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
