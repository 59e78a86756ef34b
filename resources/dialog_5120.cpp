#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {

QLineEdit* number_edit(QWidget* parent, int32_t id) {
  auto* e = dialog_control<QLineEdit>(parent, id);
  e->setMaxLength(8);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

// Save Image Options: the area group (combo 229, "Window <" button 113, the
// corners 124 and 136 and the area's size 243 x 244), the image dimensions
// group (width 206, height 207, "Fit" 5131 with its text 265, the size in
// inches or mm 222 and 224, margin 228, DPI combo 215, drawing-unit radios
// 5266 and 5267), background 230, least line thickness 144, line-weight scale
// 824, "Darken light pens" 5278, "Use 'Fit' dimensions by default" 5134, the
// status line 114, OK (1) and Cancel (2). Labels carry their text's id.
QDialog* build_dialog_5120(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);

  auto* area = dialog_control<QGroupBox>(dialog, 5121);
  auto* ag = new QGridLayout(area);
  ag->addWidget(dialog_control<QComboBox>(area, 229), 0, 0);
  ag->addWidget(dialog_control<QPushButton>(area, 113), 0, 1);
  ag->addWidget(dialog_control<QLabel>(area, 124), 1, 0);
  ag->addWidget(dialog_control<QLabel>(area, 136), 1, 1);
  ag->addWidget(dialog_control<QLabel>(area, 243), 2, 0);
  ag->addWidget(dialog_control<QLabel>(area, 244), 2, 1);
  grid->addWidget(area, 0, 0, 1, 2);

  auto* size = dialog_control<QGroupBox>(dialog, 5125);
  auto* sg = new QGridLayout(size);
  sg->addWidget(dialog_control<QLabel>(size, 5127), 0, 0);
  sg->addWidget(number_edit(size, 206), 0, 1);
  sg->addWidget(dialog_control<QLabel>(size, 222), 0, 2);
  sg->addWidget(dialog_control<QLabel>(size, 5128), 1, 0);
  sg->addWidget(number_edit(size, 207), 1, 1);
  sg->addWidget(dialog_control<QLabel>(size, 224), 1, 2);
  sg->addWidget(dialog_control<QCheckBox>(size, 5131), 2, 0);
  sg->addWidget(dialog_control<QLabel>(size, 265), 2, 1, 1, 2);
  sg->addWidget(dialog_control<QLabel>(size, 5132), 3, 0);
  sg->addWidget(number_edit(size, 228), 3, 1);
  sg->addWidget(dialog_control<QLabel>(size, 5129), 4, 0);
  auto* dpi = dialog_control<QComboBox>(size, 215);
  dpi->setEditable(true);
  dpi->setInsertPolicy(QComboBox::NoInsert);
  sg->addWidget(dpi, 4, 1);
  auto* units = new QHBoxLayout;
  units->addWidget(dialog_control<QRadioButton>(size, 5266));
  units->addWidget(dialog_control<QRadioButton>(size, 5267));
  sg->addLayout(units, 4, 2);
  grid->addWidget(size, 1, 0, 1, 2);

  grid->addWidget(dialog_control<QLabel>(dialog, 5122), 2, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 230), 2, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5276), 3, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 144), 3, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5275), 4, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 824), 4, 1);
  grid->addWidget(dialog_control<QCheckBox>(dialog, 5278), 5, 0, 1, 2);
  grid->addWidget(dialog_control<QCheckBox>(dialog, 5134), 6, 0, 1, 2);
  auto* status = dialog_control<QLabel>(dialog, 114);
  status->setTextFormat(Qt::PlainText);
  status->setWordWrap(true);
  grid->addWidget(status, 7, 0, 1, 2);

  grid->addLayout(ok_cancel_row(dialog), 8, 0, 1, 2);
  return dialog;
}

// Image Fit Calculator: the fit-type radios 5610, 5611 and 5612; for the
// scaled width the drawing units 234, the selection width 259, the scale 249
// and the scaled width 261; for the fixed width the width 262 and the
// resulting height 263 (read-only); the DPI combo 215, the margin 228 with
// its unit 238 and pixel text 257, the image dimensions 250 with 222 and 224,
// the hint 5606, the status line 114, OK (1) and Cancel (2).
QDialog* build_dialog_5600(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  int row = 0;
  for (int32_t id : {5610, 5611, 5612}) grid->addWidget(dialog_control<QRadioButton>(dialog, id), row++, 0, 1, 3);

  grid->addWidget(dialog_control<QLabel>(dialog, 5601), row, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 234), row++, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5607), row, 0);
  grid->addWidget(dialog_control<QLabel>(dialog, 259), row++, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5602), row, 0);
  grid->addWidget(number_edit(dialog, 249), row++, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5608), row, 0);
  grid->addWidget(dialog_control<QLabel>(dialog, 261), row++, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5609), row, 0);
  grid->addWidget(number_edit(dialog, 262), row, 1);
  auto* height = number_edit(dialog, 263);
  height->setReadOnly(true);
  grid->addWidget(height, row++, 2);

  grid->addWidget(dialog_control<QLabel>(dialog, 5604), row, 0);
  auto* dpi = dialog_control<QComboBox>(dialog, 215);
  dpi->setEditable(true);
  dpi->setInsertPolicy(QComboBox::NoInsert);
  grid->addWidget(dpi, row++, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5603), row, 0);
  auto* margin = new QHBoxLayout;
  margin->addWidget(number_edit(dialog, 228));
  margin->addWidget(dialog_control<QComboBox>(dialog, 238));
  margin->addWidget(dialog_control<QLabel>(dialog, 257));
  grid->addLayout(margin, row++, 1, 1, 2);
  grid->addWidget(dialog_control<QLabel>(dialog, 5605), row, 0);
  grid->addWidget(dialog_control<QLabel>(dialog, 250), row, 1);
  auto* lengths = new QHBoxLayout;
  lengths->addWidget(dialog_control<QLabel>(dialog, 222));
  lengths->addWidget(dialog_control<QLabel>(dialog, 224));
  grid->addLayout(lengths, row++, 2);
  auto* hint = dialog_control<QLabel>(dialog, 5606);
  hint->setWordWrap(true);
  grid->addWidget(hint, row++, 0, 1, 3);
  auto* status = dialog_control<QLabel>(dialog, 114);
  status->setTextFormat(Qt::PlainText);
  grid->addWidget(status, row++, 0, 1, 3);

  grid->addLayout(ok_cancel_row(dialog), row, 0, 1, 3);
  return dialog;
}
