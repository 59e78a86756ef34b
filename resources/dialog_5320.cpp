/*
 * Lays out a three-row grid: the list with a column of buttons, then a label and combo, then the
 * closing buttons. The list, label and combo stay empty here; the numbers passed to
 * set_dialog_item_id identify them to the code that fills them.
 */
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Layers Manager: the layer list (several rows selectable) with the switch
// buttons beside it, the named layer states below, OK and Cancel.
QDialog* build_dialog_5320(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  auto* list = new QListWidget(dialog);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setMinimumSize(260, 280);
  set_dialog_item_id(list, 301);
  grid->addWidget(list, 0, 0);
  auto* switches = new QVBoxLayout;
  const struct {
    int32_t id;
    const char* text;
  } kSwitches[] = {{305, "+"}, {303, "-"}, {304, "+/-"}, {307, "++"}, {308, "- -"}, {309, "++/- -"}};
  for (const auto& s : kSwitches) {
    auto* button = new QPushButton(s.text, dialog);
    // Push buttons in a QDialog are auto-default, so Enter on a focused switch button would press
    // it; this leaves Enter to the dialog's default button.
    button->setAutoDefault(false);
    set_dialog_item_id(button, s.id);
    switches->addWidget(button);
    if (s.id == 304) switches->addSpacing(12);
  }
  // The stretch takes the spare height, which keeps the buttons together at the top.
  switches->addStretch(1);
  grid->addLayout(switches, 0, 1);
  auto* named = new QHBoxLayout;
  auto* label = new QLabel(dialog);
  set_dialog_item_id(label, 5321);
  named->addWidget(label);
  auto* states = new QComboBox(dialog);
  states->setMinimumWidth(200);
  set_dialog_item_id(states, 306);
  named->addWidget(states, 1);
  grid->addLayout(named, 1, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), 2, 0, 1, 2);
  return dialog;
}
