#include <QDialog>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

QDialog* build_dialog_200(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Vistrane");
  auto* grid = new QGridLayout(dialog);

  auto* text = new QPlainTextEdit(dialog);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  set_dialog_item_id(text, 201);
  grid->addWidget(text, 0, 0, 1, 3);

  auto* vertices = new QPushButton("List Vertices", dialog);
  vertices->setAutoDefault(false);
  vertices->hide();
  set_dialog_item_id(vertices, 202);
  grid->addWidget(vertices, 1, 0);

  auto* ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  grid->addWidget(ok, 1, 1);
  grid->setColumnStretch(2, 1);
  return dialog;
}
