#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

// Multi-Page Grid Layout: the explanation 5301, the editable lists "Pages
// Across:" 503 and "Pages Down:" 505 and the list "Overlap:" 501 after
// their labels 5302, 5303 and 5304, the check boxes 5305-5310 ("Print a Key
// / Contents Page", 5310, disabled), the status line 114, OK (1) and
// Cancel (2).
QDialog* build_dialog_5300(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  QLabel* about = plain_label(dialog, 5301);
  about->setWordWrap(true);
  grid->addWidget(about, 0, 0, 1, 2);
  const struct {
    int32_t label, list;
    bool editable;
  } kLists[] = {{5302, 503, true}, {5303, 505, true}, {5304, 501, false}};
  int row = 1;
  for (const auto& l : kLists) {
    grid->addWidget(plain_label(dialog, l.label), row, 0);
    auto* list = dialog_control<QComboBox>(dialog, l.list);
    list->setEditable(l.editable);
    grid->addWidget(list, row++, 1);
  }
  for (int32_t id : {5305, 5306, 5307, 5308, 5309, 5310}) {
    auto* box = dialog_control<QCheckBox>(dialog, id);
    if (id == 5310) box->setEnabled(false);
    grid->addWidget(box, row++, 0, 1, 2);
  }
  grid->addWidget(plain_label(dialog, 114), row++, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), row, 0, 1, 2);
  return dialog;
}
