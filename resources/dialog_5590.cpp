/*
 * Builds a small form of three labelled line edits with OK and Cancel, its title and captions
 * fixed in the code and its controls numbered for lookup.
 */
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

QDialog* build_dialog_5590(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Edit text");
  auto* grid = new QGridLayout(dialog);

  grid->addWidget(dialog_control<QLabel>(dialog, 205, "Text"), 0, 0);
  QLineEdit* text = dialog_control<QLineEdit>(dialog, 201);
  text->setMinimumWidth(300);
  // The field spans columns 1 to 3, so the buttons in columns 2 and 3 line up under its right
  // part.
  grid->addWidget(text, 0, 1, 1, 3);
  grid->addWidget(dialog_control<QLabel>(dialog, 203, "Size"), 1, 0);
  grid->addWidget(dialog_control<QLineEdit>(dialog, 202), 1, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 206, "Width Scaling"), 2, 0);
  grid->addWidget(dialog_control<QLineEdit>(dialog, 204), 2, 1);

  auto* ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  grid->addWidget(ok, 3, 2);
  auto* cancel = new QPushButton("Cancel", dialog);
  set_dialog_item_id(cancel, 2);
  grid->addWidget(cancel, 3, 3);
  return dialog;
}
