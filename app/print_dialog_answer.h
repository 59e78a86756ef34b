#pragma once
// Test helper: answers the Print dialog of a print run as a user would,
// choosing the drawings of a list (or the current drawing for an empty one)
// and "All Layouts / Pages" on its Drawings tab, then OK; and each showing
// of the print options dialog that follows (by default with OK).
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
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

// The print options dialog, full (800) or compact (5261), when w is one.
inline QDialog* print_options_dialog_shown(QWidget* w) {
  auto* d = qobject_cast<QDialog*>(w);
  return d && (dialog_item(d, 5262) || dialog_item(d, 805)) ? d : nullptr;
}

// While it lives, the first Print dialog shown is given to act (by default:
// the drawings of list chosen, then OK), and every showing of the print
// options dialog to the options act (by default OK).
class PrintDialogAnswer {
 public:
  using OptionsAct = std::function<void(QDialog*)>;
  explicit PrintDialogAnswer(std::function<void(QPrintDialog*)> act) : act_(std::move(act)) { start(); }
  PrintDialogAnswer(const std::vector<int32_t>& list, int32_t all_layouts)
      : act_([list, all_layouts](QPrintDialog* d) {
          choose_print_drawings(d, list, all_layouts);
          d->accept();
        }) {
    start();
  }
  bool answered() const { return answered_; }
  void set_options_act(OptionsAct act) { options_act_ = std::move(act); }
  // How often the print options dialog was answered.
  int options_shown() const { return options_shown_; }

 private:
  void start() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* shown = QApplication::activeModalWidget();
      if (QDialog* options = print_options_dialog_shown(shown)) {
        if (options->property("vt_answered").toBool()) return;
        options->setProperty("vt_answered", true);
        ++options_shown_;
        options_act_(options);
        return;
      }
      auto* d = qobject_cast<QPrintDialog*>(shown);
      if (!d || answered_) return;
      answered_ = true;
      act_(d);
    });
    timer_.start(10);
  }
  std::function<void(QPrintDialog*)> act_;
  OptionsAct options_act_ = [](QDialog* d) {
    if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
  };
  QTimer timer_;
  bool answered_ = false;
  int options_shown_ = 0;
};
