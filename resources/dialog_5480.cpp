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

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// QA Settings: in group 5481 the size radio buttons 5482 (automatic, combo
// 5239) and 5483 (fixed, edit 312), the leader check 500 and the pen picker
// 523 after its label 5488; the preview frame 5779; the checks 5485 (always
// ask), 5486 (attach attributes) and 5493 (capture dimension value); the
// start field 299 and increment list 5247 after labels 5489 and 5490; the
// export format (label 5491): header line 5492, separator label 5487 with
// the radio buttons 5499 (comma) and 5500 (semicolon); the attribute table
// list 273 after label 5494; status line 114; OK (1) and Cancel (2).
QDialog* build_dialog_5480(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* sides = new QHBoxLayout;
  column->addLayout(sides);

  auto* symbol = dialog_control<QGroupBox>(dialog, 5481);
  auto* grid = new QGridLayout(symbol);
  auto* sizes = new QButtonGroup(symbol);
  auto* automatic = dialog_control<QRadioButton>(symbol, 5482);
  auto* fixed = dialog_control<QRadioButton>(symbol, 5483);
  sizes->addButton(automatic);
  sizes->addButton(fixed);
  grid->addWidget(automatic, 0, 0);
  grid->addWidget(dialog_control<QComboBox>(symbol, 5239), 0, 1);
  grid->addWidget(fixed, 1, 0);
  auto* size = dialog_control<QLineEdit>(symbol, 312);
  size->setMaxLength(255);
  grid->addWidget(size, 1, 1);
  grid->addWidget(dialog_control<QCheckBox>(symbol, 500), 2, 0, 1, 2);
  grid->addWidget(plain_label(symbol, 5488), 3, 0);
  auto* pen = dialog_control<QComboBox>(symbol, 523);
  pen->setMinimumWidth(150);
  grid->addWidget(pen, 3, 1);
  sides->addWidget(symbol);

  auto* frame = dialog_control<QFrame>(dialog, 5779);
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(260, 150);
  sides->addWidget(frame, 0, Qt::AlignTop);

  column->addWidget(dialog_control<QCheckBox>(dialog, 5485));
  column->addWidget(dialog_control<QCheckBox>(dialog, 5486));
  auto* capture = new QHBoxLayout;
  capture->addSpacing(20);
  capture->addWidget(dialog_control<QCheckBox>(dialog, 5493));
  column->addLayout(capture);

  auto* numbers = new QGridLayout;
  numbers->addWidget(plain_label(dialog, 5489), 0, 0);
  auto* start = dialog_control<QLineEdit>(dialog, 299);
  start->setMaxLength(255);
  numbers->addWidget(start, 0, 1);
  numbers->addWidget(plain_label(dialog, 5490), 1, 0);
  auto* increment = dialog_control<QComboBox>(dialog, 5247);
  increment->setEditable(true);
  numbers->addWidget(increment, 1, 1);
  numbers->addWidget(plain_label(dialog, 5494), 2, 0);
  numbers->addWidget(dialog_control<QComboBox>(dialog, 273), 2, 1);
  column->addLayout(numbers);

  auto* export_row = new QHBoxLayout;
  export_row->addWidget(plain_label(dialog, 5491));
  export_row->addWidget(dialog_control<QCheckBox>(dialog, 5492));
  export_row->addWidget(plain_label(dialog, 5487));
  auto* separators = new QButtonGroup(dialog);
  auto* comma = dialog_control<QRadioButton>(dialog, 5499, "Comma");
  auto* semicolon = dialog_control<QRadioButton>(dialog, 5500, "Semicolon");
  separators->addButton(comma);
  separators->addButton(semicolon);
  export_row->addWidget(comma);
  export_row->addWidget(semicolon);
  export_row->addStretch(1);
  column->addLayout(export_row);

  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
