#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Enter Markup Text: the text of several lines, Border and Background, a
// hidden default button (Enter in the text adds a line instead of closing),
// OK and Cancel.
QDialog* build_dialog_5470(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(dialog);
  text->setMinimumSize(320, 120);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  set_dialog_item_id(text, 201);
  column->addWidget(text);
  auto* checks = new QHBoxLayout;
  for (int32_t id : {5472, 5473}) {
    auto* box = new QCheckBox(dialog);
    set_dialog_item_id(box, id);
    checks->addWidget(box);
  }
  checks->addStretch(1);
  column->addLayout(checks);
  auto* enter = new QPushButton(dialog);
  enter->hide();
  set_dialog_item_id(enter, 202);
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}
