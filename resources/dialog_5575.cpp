/*
 * Builds a message box with the style's information icon, a wrapped message, a label pair under it
 * and one default button. The texts are left empty and are reached by item id.
 */
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

QDialog* build_dialog_5575(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);

  auto* icon = new QLabel(dialog);
  int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size));
  icon->setAlignment(Qt::AlignTop);
  grid->addWidget(icon, 0, 0, 3, 1);

  auto* message = new QLabel(dialog);
  message->setWordWrap(true);
  // Plain text shows characters such as < literally instead of letting QLabel detect and render
  // markup.
  message->setTextFormat(Qt::PlainText);
  message->setMinimumWidth(320);
  set_dialog_item_id(message, 5576);
  grid->addWidget(message, 0, 1, 1, 2);

  auto* link_label = new QLabel(dialog);
  link_label->setTextFormat(Qt::PlainText);
  set_dialog_item_id(link_label, 5578);
  grid->addWidget(link_label, 1, 1);

  auto* link = new QLabel(dialog);
  // As plain text the label does not open a link by itself; a click needs handling outside this
  // builder.
  link->setTextFormat(Qt::PlainText);
  set_dialog_item_id(link, 5577);
  grid->addWidget(link, 1, 2);

  auto* ok = new QPushButton(dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  grid->addWidget(ok, 2, 1, 1, 2, Qt::AlignHCenter);
  return dialog;
}
