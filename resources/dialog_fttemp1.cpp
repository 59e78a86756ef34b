/*
 * Builds the Find Text dialog on a four-column grid: text field and option boxes on the left, the
 * two main buttons in the last column, and a row of step buttons with a counter across the bottom.
 * Only the step buttons get their text here; the other controls leave with just an id.
 */
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

QDialog* build_find_text_dialog(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  grid->addWidget(dialog_control<QLabel>(dialog, 101), 0, 0);
  auto* edit = dialog_control<QLineEdit>(dialog, 1152);
  edit->setMaxLength(255);
  grid->addWidget(edit, 0, 1, 1, 2);

  auto* find = dialog_control<QPushButton>(dialog, 1);
  find->setDefault(true);
  grid->addWidget(find, 0, 3);
  grid->addWidget(dialog_control<QPushButton>(dialog, 2), 1, 3);

  grid->addWidget(dialog_control<QCheckBox>(dialog, 1040), 1, 0, 1, 2);
  grid->addWidget(dialog_control<QCheckBox>(dialog, 1041), 2, 0, 1, 2);
  grid->addWidget(dialog_control<QCheckBox>(dialog, 610), 1, 2);
  grid->addWidget(dialog_control<QCheckBox>(dialog, 110), 2, 2);

  auto* steps = new QHBoxLayout;
  const struct {
    int32_t id;
    const char* text;
  } kSteps[] = {{119, "|<"}, {118, "<"}, {117, ":"}, {113, ">"}, {116, ">|"}};
  for (const auto& s : kSteps) {
    auto* b = dialog_control<QPushButton>(dialog, s.id, s.text);
    // Without this, a focused step button would become the default and take Enter away from button
    // 1.
    b->setAutoDefault(false);
    // One width, measured on the widest caption, keeps all five buttons equal.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 16);
    steps->addWidget(b);
  }
  auto* counter = dialog_control<QLabel>(dialog, 120);
  // Reserves room for four-digit counts, so the row keeps its shape as the numbers grow.
  counter->setMinimumWidth(counter->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")));
  counter->setAlignment(Qt::AlignCenter);
  steps->addWidget(counter);
  steps->addStretch();
  grid->addLayout(steps, 3, 0, 1, 4);
  return dialog;
}
