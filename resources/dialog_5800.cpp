#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Markup/QA Edits Folder: a first line, the label of the folder list, the
// drop-down list of folders, OK and Cancel.
QDialog* build_dialog_5800(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  for (int32_t id : {5801, 5802}) {
    auto* label = new QLabel(dialog);
    label->setTextFormat(Qt::PlainText);
    set_dialog_item_id(label, id);
    column->addWidget(label);
  }
  auto* folders = new QComboBox(dialog);
  folders->setMinimumWidth(280);
  set_dialog_item_id(folders, 5803);
  column->addWidget(folders);
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
