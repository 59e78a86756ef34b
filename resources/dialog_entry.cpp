/*
 * Builds two single-field dialogs through one shared helper, which takes the ids of the prompt and
 * the field's label.
 */
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {

// A prompt row (when prompt_id is not 0), the entry row (its label and
// field 331), the status line 114 and OK/Cancel.
QDialog* build_entry_dialog(QWidget* parent, int32_t prompt_id, int32_t label_id) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  int row = 0;
  // With a prompt the entry, status and button rows are 1, 2 and 3; without one they move up to 0,
  // 1 and 2.
  if (prompt_id != 0) grid->addWidget(plain_label(dialog, prompt_id), row++, 0, 1, 2);
  grid->addWidget(plain_label(dialog, label_id), row, 0);
  auto* field = dialog_control<QLineEdit>(dialog, 331);
  field->setMinimumWidth(180);
  grid->addWidget(field, row++, 1);
  grid->addWidget(plain_label(dialog, 114), row++, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), row, 0, 1, 2);
  return dialog;
}
}  // namespace

QDialog* build_dialog_5820(QWidget* parent) {
  QDialog* dialog = build_entry_dialog(parent, 5821, 5822);
  // The cast gives null if the item is not a QLabel, and the text is then left alone.
  if (auto* ratio = qobject_cast<QLabel*>(dialog_item(dialog, 5822))) ratio->setText("1  :");
  return dialog;
}

QDialog* build_dialog_5840(QWidget* parent) { return build_entry_dialog(parent, 0, 5841); }
