#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {

// The start field 299 and the increment list 5247 (typed or chosen) after
// their labels 5245 and 5246.
void add_start_and_increment(QDialog* dialog, QGridLayout* grid) {
  grid->addWidget(plain_label(dialog, 5245), 0, 0);
  auto* start = dialog_control<QLineEdit>(dialog, 299);
  start->setMaxLength(255);
  grid->addWidget(start, 0, 1);
  grid->addWidget(plain_label(dialog, 5246), 1, 0);
  auto* increment = dialog_control<QComboBox>(dialog, 5247);
  increment->setEditable(true);
  grid->addWidget(increment, 1, 1);
}

}  // namespace

// QA Start number / Increment: the start field 299 and the increment list
// 5247 after their labels 5245 and 5246, status line 114, OK (1), Cancel (2).
QDialog* build_dialog_5244(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  add_start_and_increment(dialog, grid);
  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}

// The same with the renumber method: the group 5795 of the radio buttons
// 5791 (sequential) and 5792 (dot level) with their examples 5793 and 5794.
QDialog* build_dialog_5790(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  add_start_and_increment(dialog, grid);
  auto* method = dialog_control<QGroupBox>(dialog, 5795);
  auto* methods = new QGridLayout(method);
  methods->addWidget(dialog_control<QRadioButton>(method, 5791), 0, 0);
  methods->addWidget(plain_label(method, 5793), 0, 1);
  methods->addWidget(dialog_control<QRadioButton>(method, 5792), 1, 0);
  methods->addWidget(plain_label(method, 5794), 1, 1);
  column->addWidget(method);
  column->addWidget(plain_label(dialog, 114));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
