#pragma once
// Test helper: answers the Print dialog of a print run as a user would,
// choosing the drawings of a list (or the current drawing for an empty one)
// and "All Layouts / Pages" on its Drawings tab, then OK.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/drawings_list.h"
#include "resources/dialogs.h"

// Sets the Drawings tab of a shown Print dialog.
inline void choose_print_drawings(QDialog* d, const std::vector<int32_t>& list, int32_t all_layouts) {
  if (list.empty()) {
    if (auto* b = qobject_cast<QRadioButton*>(dialog_item(d, 1057))) b->click();
  } else {
    if (auto* b = qobject_cast<QRadioButton*>(dialog_item(d, 1058))) b->click();
    if (auto* e = qobject_cast<QLineEdit*>(dialog_item(d, 602)))
      e->setText(QString::fromStdString(format_drawings_list(list)));
  }
  auto* box = qobject_cast<QCheckBox*>(dialog_item(d, 604));
  if (box && box->isEnabled() && box->isChecked() != (all_layouts != 0)) box->click();
}

// While it lives, the first Print dialog shown is given to act (by default:
// the drawings of list chosen, then OK).
class PrintDialogAnswer {
 public:
  explicit PrintDialogAnswer(std::function<void(QPrintDialog*)> act) : act_(std::move(act)) { start(); }
  PrintDialogAnswer(const std::vector<int32_t>& list, int32_t all_layouts)
      : act_([list, all_layouts](QPrintDialog* d) {
          choose_print_drawings(d, list, all_layouts);
          d->accept();
        }) {
    start();
  }
  bool answered() const { return answered_; }

 private:
  void start() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!d || answered_) return;
      answered_ = true;
      timer_.stop();
      act_(d);
    });
    timer_.start(10);
  }
  std::function<void(QPrintDialog*)> act_;
  QTimer timer_;
  bool answered_ = false;
};
