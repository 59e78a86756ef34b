#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// The controls are placed by the dialog's procedure from the text's size.
QDialog* build_dialog_200(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Vistrane");
  dialog->resize(268 * 2, 113 * 2);

  auto* text = new QPlainTextEdit(dialog);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text->setGeometry(0, 2, 268 * 2, 84 * 2);
  set_dialog_item_id(text, 201);

  auto* ok = new QPushButton("OK", dialog);
  ok->setGeometry(103 * 2, 95 * 2, 40 * 2, 14 * 2);
  ok->setAutoDefault(false);
  set_dialog_item_id(ok, 1);

  // Holds the place of the default button for Enter (never shown).
  auto* holder = new QPushButton("holder for default 'ENTER'", dialog);
  holder->setAutoDefault(false);
  holder->hide();
  set_dialog_item_id(holder, 202);

  auto* vertices = new QPushButton("List Vertices", dialog);
  vertices->setGeometry(144 * 2, 95 * 2, 60 * 2, 14 * 2);
  vertices->setAutoDefault(false);
  vertices->hide();
  set_dialog_item_id(vertices, 1498);
  return dialog;
}
