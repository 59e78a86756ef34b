/*
 * Builds a box with an icon at the left, a column of texts beside it and pairs of labels below,
 * closed by a single visible button. Texts and link lines are created from numeric ids, and one
 * row counter places the pairs and then the buttons under them.
 */
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"
#include "resources/program_icon.h"

QDialog* build_dialog_5390(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  grid->setHorizontalSpacing(12);

  auto* icon = new QLabel(dialog);
  const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(program_icon().pixmap(size));
  icon->setAlignment(Qt::AlignTop);
  grid->addWidget(icon, 0, 0, 4, 1);

  // This is a copy of the dialog's font, so only the version line turns bold.
  QFont bold = dialog->font();
  bold.setBold(true);
  QLabel* version = plain_label(dialog, 5392);
  version->setFont(bold);
  grid->addWidget(version, 0, 1, 1, 2);
  grid->addWidget(plain_label(dialog, 5393), 1, 1, 1, 2);
  grid->addWidget(plain_label(dialog, 5394), 2, 1, 1, 2);
  QLabel* notice = plain_label(dialog, 5395);
  notice->setWordWrap(true);
  grid->addWidget(notice, 3, 1, 1, 2);

  // The links, each under its label; the distributor's line is hidden
  // unless a distributor edition shows it.
  const int32_t rows[][2] = {{5396, 2103}, {5398, 2105}, {5397, 2104}, {542, 2107}};
  // The icon and the four texts use rows 0 to 3, so the pairs start at 4; after four pairs row is
  // 8, which the buttons take.
  int row = 4;
  for (const auto& r : rows) {
    grid->addWidget(plain_label(dialog, r[0]), row, 1);
    grid->addWidget(plain_label(dialog, r[1]), row, 2);
    ++row;
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(dialog);
  set_dialog_item_id(cancel, 2);
  cancel->hide();  // Escape ends the box as OK does
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 3);
  return dialog;
}
