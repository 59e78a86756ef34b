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

namespace {

QLabel* text_label(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

}  // namespace

// Print Options (full): the paper group (paper list 801, orientation radio
// buttons 802 portrait and 803 landscape, the printable area 804), the
// scale group (scale list 805, the custom fields 5291 paper units with its
// unit 819 and 5292 drawing units, the ratio 806, the unit radio buttons
// 5266 inches and 5267 mm with the unit 5268), the offset group (X: 809, Y:
// 810 in the unit 820, "&Center" 811, "L&ocate" 812), the range group 5263
// (radio buttons 5265 extents, 5288 limits, 5286 display, 5287 window, 5285
// named view with its list 5298, "&Window <" 813, the range's corners 124
// and 136 and size 243 x 244), the rendered-range note 5264, the colour
// boxes 5279, 5280, 5282 and 5297, the line-weight list 824 after 5275, the least line
// thickness 144 after 5276, the multi-page layout 5283 with "Specif&y" 5284
// and its text 5296, the printer name 5294, the status line 114, OK (1) and
// Cancel (2).
QDialog* build_dialog_800(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);

  auto* paper = new QGroupBox(QStringLiteral("Paper"), dialog);
  auto* pg = new QGridLayout(paper);
  pg->addWidget(text_label(paper, "Paper size:"), 0, 0);
  pg->addWidget(dialog_control<QComboBox>(paper, 801), 0, 1, 1, 2);
  pg->addWidget(dialog_control<QRadioButton>(paper, 802, "&Portrait"), 1, 1);
  pg->addWidget(dialog_control<QRadioButton>(paper, 803, "&Landscape"), 1, 2);
  pg->addWidget(text_label(paper, "Printable Area:"), 2, 0);
  pg->addWidget(plain_label(paper, 804), 2, 1, 1, 2);
  grid->addWidget(paper, 0, 0);

  auto* scale = new QGroupBox(QStringLiteral("Scale"), dialog);
  auto* sg = new QGridLayout(scale);
  sg->addWidget(text_label(scale, "Scale:"), 0, 0);
  sg->addWidget(dialog_control<QComboBox>(scale, 805), 0, 1, 1, 4);
  sg->addWidget(dialog_control<QLineEdit>(scale, 5291), 1, 0);
  sg->addWidget(plain_label(scale, 819), 1, 1);
  sg->addWidget(text_label(scale, "="), 1, 2);
  sg->addWidget(dialog_control<QLineEdit>(scale, 5292), 1, 3);
  sg->addWidget(text_label(scale, "Drawing Units"), 1, 4);
  sg->addWidget(plain_label(scale, 806), 2, 0, 1, 5);
  auto* units = new QWidget(scale);
  auto* ul = new QHBoxLayout(units);
  ul->setContentsMargins(0, 0, 0, 0);
  ul->addWidget(dialog_control<QRadioButton>(units, 5266, "&inches"));
  ul->addWidget(dialog_control<QRadioButton>(units, 5267, "&mm"));
  ul->addWidget(plain_label(units, 5268));
  sg->addWidget(units, 3, 0, 1, 5);
  grid->addWidget(scale, 1, 0);

  auto* offset = new QGroupBox(QStringLiteral("Offset"), dialog);
  auto* og = new QGridLayout(offset);
  og->addWidget(text_label(offset, "X:"), 0, 0);
  og->addWidget(dialog_control<QLineEdit>(offset, 809), 0, 1);
  og->addWidget(text_label(offset, "Y:"), 0, 2);
  og->addWidget(dialog_control<QLineEdit>(offset, 810), 0, 3);
  og->addWidget(plain_label(offset, 820), 0, 4);
  og->addWidget(dialog_control<QCheckBox>(offset, 811, "&Center"), 1, 0, 1, 2);
  og->addWidget(dialog_control<QPushButton>(offset, 812, "L&ocate"), 1, 2, 1, 3);
  grid->addWidget(offset, 2, 0);

  auto* range = dialog_control<QGroupBox>(dialog, 5263, "Print Range");
  auto* rg = new QGridLayout(range);
  rg->addWidget(dialog_control<QRadioButton>(range, 5265, "Whole Drawing (E&xtents)"), 0, 0, 1, 2);
  rg->addWidget(dialog_control<QRadioButton>(range, 5288, "Limits (as de&fined in drawing)"), 1, 0, 1, 2);
  rg->addWidget(dialog_control<QRadioButton>(range, 5286, "&Display"), 2, 0, 1, 2);
  rg->addWidget(dialog_control<QRadioButton>(range, 5287, "Wi&ndow"), 3, 0);
  rg->addWidget(dialog_control<QPushButton>(range, 813, "&Window <"), 3, 1);
  rg->addWidget(dialog_control<QRadioButton>(range, 5285, "&View"), 4, 0);
  rg->addWidget(dialog_control<QComboBox>(range, 5298), 4, 1);
  rg->addWidget(plain_label(range, 124), 5, 0);
  rg->addWidget(plain_label(range, 136), 5, 1);
  rg->addWidget(plain_label(range, 243), 6, 0);
  rg->addWidget(plain_label(range, 244), 6, 1);
  grid->addWidget(range, 0, 1);
  QLabel* note = plain_label(dialog, 5264);
  note->setWordWrap(true);
  note->hide();
  grid->addWidget(note, 1, 1);

  auto* lines = new QVBoxLayout;
  lines->addWidget(dialog_control<QCheckBox>(dialog, 5279, "&Black"));
  lines->addWidget(dialog_control<QCheckBox>(dialog, 5280, "Dar&ken light pens"));
  lines->addWidget(dialog_control<QCheckBox>(dialog, 5282, "D&arken light fills"));
  lines->addWidget(dialog_control<QCheckBox>(dialog, 5297, "Do not apply to Markups"));
  auto* weight = new QHBoxLayout;
  // The label carries the line-weight label's id, so that a shaded print
  // hides it with its list; its mnemonic goes to the list.
  QLabel* weight_label = text_label(dialog, "&Scale line weights  x ");
  set_dialog_item_id(weight_label, 5275);
  auto* weight_list = dialog_control<QComboBox>(dialog, 824);
  weight_label->setBuddy(weight_list);
  weight->addWidget(weight_label);
  weight->addWidget(weight_list);
  lines->addLayout(weight);
  auto* thickness = new QHBoxLayout;
  thickness->addWidget(plain_label(dialog, 5276));
  thickness->addWidget(dialog_control<QComboBox>(dialog, 144));
  lines->addLayout(thickness);
  auto* layout = new QHBoxLayout;
  layout->addWidget(dialog_control<QCheckBox>(dialog, 5283, "Multiple-page layout"));
  layout->addWidget(dialog_control<QPushButton>(dialog, 5284, "Specif&y"));
  layout->addWidget(plain_label(dialog, 5296));
  lines->addLayout(layout);
  grid->addLayout(lines, 2, 1);

  auto* printer = new QHBoxLayout;
  printer->addWidget(text_label(dialog, "Printer:"));
  printer->addWidget(plain_label(dialog, 5294), 1);
  grid->addLayout(printer, 3, 0, 1, 2);
  QLabel* status = plain_label(dialog, 114);
  status->setWordWrap(true);
  grid->addWidget(status, 4, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), 5, 0, 1, 2);
  return dialog;
}
