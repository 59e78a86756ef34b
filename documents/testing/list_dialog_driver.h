#pragma once
// Test helper: answers the next list dialog (layouts, pages, named views)
// while it is shown, and tells what it showed.
#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/dialogs.h"
#include "runtime/testing/qt_app.h"

struct ShownList {
  bool shown = false;
  std::string caption;
  std::vector<std::string> rows;  // in the order listed
  int selected = -1;              // the row selected when it opened
  QRect geometry;                 // where it opened, with its frame
};

// Calls act with the dialog and its list once a list dialog is shown; the
// watch stops when the driver goes out of scope.
class ListDialogDriver {
 public:
  using Act = std::function<void(QDialog*, QListWidget*)>;
  explicit ListDialogDriver(Act act) : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this, act] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      timer_->stop();
      auto* list = d->findChild<QListWidget*>();
      shown.shown = true;
      shown.caption = d->windowTitle().toStdString();
      shown.geometry = d->frameGeometry();
      if (list != nullptr) {
        for (int i = 0; i < list->count(); ++i) shown.rows.push_back(list->item(i)->text().toStdString());
        shown.selected = list->currentRow();
      }
      act(d, list);
    });
    ensure_qt_app();
    timer_->start(10);
  }
  // Selects the row and presses the button (1 OK, 2 Cancel).
  static Act choose(int row, int32_t button = 1) {
    return [row, button](QDialog* d, QListWidget* list) {
      if (list != nullptr && row >= 0) list->setCurrentRow(row);
      if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, button))) b->click();
    };
  }
  ShownList shown;

 private:
  std::unique_ptr<QTimer> timer_;
};
