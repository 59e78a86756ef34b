/*
 * Stacks a hidden label and two check boxes over the closing buttons, with the title and check box
 * texts fixed here.
 */
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

QDialog* build_dialog_605(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Explode Individual Blocks");
  auto* column = new QVBoxLayout(dialog);

  auto* label = new QLabel(dialog);
  set_dialog_item_id(label, 5101);
  // A hidden widget takes no room in the layout, and an explicit hide lasts when the dialog is
  // shown, until the label itself is shown.
  label->hide();
  column->addWidget(label);
  auto* all = new QCheckBox("Recursively explode all blocks in the drawing", dialog);
  set_dialog_item_id(all, 602);
  column->addWidget(all);
  auto* viewports = new QCheckBox("Explode Viewports", dialog);
  set_dialog_item_id(viewports, 603);
  column->addWidget(viewports);

  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
