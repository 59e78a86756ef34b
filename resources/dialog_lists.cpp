/*
 * Builds the two dialogs that consist of a single-selection list above OK and Cancel; they differ
 * only in the list's id and in sorting.
 */
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {

// A list with OK and Cancel under it; the caller sets the caption.
QDialog* list_dialog(QWidget* parent, int32_t list_id, bool sorted) {
  auto* dialog = new QDialog(parent);
  auto* column = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  // In a sorted list a row number need not match the order of insertion.
  list->setSortingEnabled(sorted);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  set_dialog_item_id(list, list_id);
  column->addWidget(list);
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}

}  // namespace

QDialog* build_dialog_5250(QWidget* parent) { return list_dialog(parent, 801, false); }
QDialog* build_dialog_5256(QWidget* parent) { return list_dialog(parent, 601, true); }
