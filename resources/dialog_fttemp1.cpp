#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {
template <class W>
W* item(QDialog* dialog, int32_t id, const char* text = "") {
  auto* w = new W(QString::fromLatin1(text), dialog);
  set_dialog_item_id(w, id);
  return w;
}
}  // namespace

QDialog* build_find_text_dialog(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  auto* grid = new QGridLayout(dialog);
  grid->addWidget(item<QLabel>(dialog, 101), 0, 0);
  auto* edit = new QLineEdit(dialog);
  edit->setMaxLength(255);
  set_dialog_item_id(edit, 1152);
  grid->addWidget(edit, 0, 1, 1, 2);

  auto* find = item<QPushButton>(dialog, 1);
  find->setDefault(true);
  grid->addWidget(find, 0, 3);
  grid->addWidget(item<QPushButton>(dialog, 2), 1, 3);

  grid->addWidget(item<QCheckBox>(dialog, 1040), 1, 0, 1, 2);
  grid->addWidget(item<QCheckBox>(dialog, 1041), 2, 0, 1, 2);
  grid->addWidget(item<QCheckBox>(dialog, 610), 1, 2);
  grid->addWidget(item<QCheckBox>(dialog, 110), 2, 2);

  auto* steps = new QHBoxLayout;
  const struct {
    int32_t id;
    const char* text;
  } kSteps[] = {{119, "|<"}, {118, "<"}, {117, ":"}, {113, ">"}, {116, ">|"}};
  for (const auto& s : kSteps) {
    auto* b = item<QPushButton>(dialog, s.id, s.text);
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 16);
    steps->addWidget(b);
  }
  auto* counter = item<QLabel>(dialog, 120);
  counter->setMinimumWidth(counter->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")));
  counter->setAlignment(Qt::AlignCenter);
  steps->addWidget(counter);
  steps->addStretch();
  grid->addLayout(steps, 3, 0, 1, 4);
  return dialog;
}
