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
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Print Options (compact): "Fit Drawing to Page" 5262 over the range group
// 5263 (radio buttons 5265 whole drawing, 5286 display, 5287 window, 5288
// limits, 5285 named view with its list 5298 after the label 5281), the
// rendered-range note 5264, the exact scale group 5269 (paper-units field
// 5291 with its unit 5268, the text 5270 between the fields, drawing-units
// field 5292 with its label 5271, the unit radio buttons 5266 and 5267, and
// for raster documents the labels 5273 "Scale Bitmap:", 5277 "DPI" with the
// resolution 5299 and 5274 "Bitmap Size:" with the size 5293), the
// line-weight placeholder 5290 holding the labels of its values, after 5275, the
// least line thickness 144 after 5276, the colour boxes 5279, 5280, 5282
// and 5297, the multi-page layout 5283 with Specify 5284 and its text 5296,
// the PDF vector box 5295, the printer name 5294 after 5289, the
// administrator's store button 5272, the status line 114, OK (1) and
// Cancel (2). Controls whose text is in the string table carry its id.
QDialog* build_dialog_5261(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  int row = 0;
  grid->addWidget(dialog_control<QCheckBox>(dialog, 5262), row++, 0, 1, 2);

  auto* range = dialog_control<QGroupBox>(dialog, 5263);
  auto* rg = new QGridLayout(range);
  rg->addWidget(dialog_control<QRadioButton>(range, 5265), 0, 0);
  rg->addWidget(dialog_control<QRadioButton>(range, 5286), 1, 0);
  rg->addWidget(dialog_control<QRadioButton>(range, 5287), 2, 0);
  rg->addWidget(dialog_control<QRadioButton>(range, 5288), 3, 0);
  rg->addWidget(dialog_control<QRadioButton>(range, 5285), 4, 0);
  rg->addWidget(plain_label(range, 5281), 5, 0);
  rg->addWidget(dialog_control<QComboBox>(range, 5298), 5, 1);
  grid->addWidget(range, row, 0);
  QLabel* note = plain_label(dialog, 5264);
  note->setWordWrap(true);
  note->hide();
  grid->addWidget(note, row++, 1);

  auto* exact = dialog_control<QGroupBox>(dialog, 5269);
  auto* eg = new QGridLayout(exact);
  eg->addWidget(plain_label(exact, 5273), 0, 0);
  eg->addWidget(dialog_control<QLineEdit>(exact, 5291), 0, 1);
  eg->addWidget(plain_label(exact, 5268), 0, 2);
  eg->addWidget(plain_label(exact, 5270), 0, 3);
  eg->addWidget(dialog_control<QLineEdit>(exact, 5292), 0, 4);
  eg->addWidget(plain_label(exact, 5271), 0, 5);
  auto* units = new QHBoxLayout;
  units->addWidget(dialog_control<QRadioButton>(exact, 5266));
  units->addWidget(dialog_control<QRadioButton>(exact, 5267));
  eg->addLayout(units, 1, 0, 1, 3);
  eg->addWidget(plain_label(exact, 5277), 1, 3);
  eg->addWidget(plain_label(exact, 5299), 1, 4);
  eg->addWidget(plain_label(exact, 5274), 2, 0);
  eg->addWidget(plain_label(exact, 5293), 2, 1, 1, 4);
  grid->addWidget(exact, row++, 0, 1, 2);

  // The line-weight placeholder holds the labels of the trackbar's values
  // in its second column; the trackbar, made at run time, goes into the
  // first. Hiding the placeholder hides the values with it.
  auto* weights = new QVBoxLayout;
  weights->addWidget(plain_label(dialog, 5275));
  auto* holder = dialog_control<QWidget>(dialog, 5290);
  auto* cells = new QGridLayout(holder);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setColumnMinimumWidth(0, 36);
  cells->setColumnStretch(1, 1);
  holder->setMinimumHeight(112);
  const char* ends[] = {"0.25", "0.5", "1.0", "2.0", "4.0"};
  for (int k = 0; k < 5; ++k) cells->addWidget(new QLabel(QString::fromLatin1(ends[k]), holder), k, 1);
  weights->addWidget(holder);
  grid->addLayout(weights, row, 0);
  auto* colour = new QVBoxLayout;
  for (int32_t id : {5279, 5280, 5282, 5297}) colour->addWidget(dialog_control<QCheckBox>(dialog, id));
  auto* thickness = new QHBoxLayout;
  thickness->addWidget(plain_label(dialog, 5276));
  thickness->addWidget(dialog_control<QComboBox>(dialog, 144));
  colour->addLayout(thickness);
  grid->addLayout(colour, row++, 1);

  auto* layout = new QHBoxLayout;
  layout->addWidget(dialog_control<QCheckBox>(dialog, 5283));
  layout->addWidget(dialog_control<QPushButton>(dialog, 5284));
  layout->addWidget(plain_label(dialog, 5296));
  grid->addLayout(layout, row++, 0, 1, 2);
  auto* vector = dialog_control<QCheckBox>(dialog, 5295);
  vector->hide();
  grid->addWidget(vector, row++, 0, 1, 2);
  auto* printer = new QHBoxLayout;
  printer->addWidget(plain_label(dialog, 5289));
  printer->addWidget(plain_label(dialog, 5294), 1);
  grid->addLayout(printer, row++, 0, 1, 2);
  auto* admin = dialog_control<QPushButton>(dialog, 5272);
  admin->hide();
  grid->addWidget(admin, row++, 0, 1, 2);
  QLabel* status = plain_label(dialog, 114);
  status->setWordWrap(true);
  grid->addWidget(status, row++, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), row, 0, 1, 2);
  return dialog;
}
