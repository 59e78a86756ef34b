/*
 * Builds a modal dialog from layout 5575, fills in its texts and returns the result of its event
 * loop. Item 5576 takes the message and 5577 an address, whose label gets an event filter that
 * opens it with the desktop.
 */
#include "runtime/recovery_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "platform/desktop.h"
#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"

namespace {
// Opens the address when the link is clicked (released over its text).
class LinkClick : public QObject {
 public:
  LinkClick(QDialog* dialog, QObject* parent) : QObject(parent), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* label = static_cast<QLabel*>(watched);
      // The event position is relative to the label, but the text rectangle is compared in dialog
      // coordinates.
      const QPoint at = label->mapTo(dialog_, static_cast<QMouseEvent*>(event)->position().toPoint());
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      // The label can be larger than its text; a release on the blank part opens nothing.
      if (measure_dialog_item_text(dialog_, 5577, 0, left, top, right, bottom) && at.x() >= left &&
          at.x() < right && at.y() >= top && at.y() < bottom)
        open_with_desktop(to_cp1252(label->text()));
    }
    // The label still receives the event, whether or not the address was opened.
    return false;
  }

 private:
  QDialog* dialog_;
};
}  // namespace

int32_t run_recovery_dialog(QWidget* owner, const std::string& message) {
  std::unique_ptr<QDialog> dialog(create_dialog(5575, owner));
  // 0 is also what QDialog returns when it is rejected, so callers cannot tell the two apart.
  if (!dialog) return 0;
  QDialog* d = dialog.get();
  d->setWindowTitle(from_cp1252(find_res_string(1423)));
  dlg_set_text(d, 5576, message);
  dlg_set_text(d, 5577, kBrannixHomePage);
  dlg_set_text(d, 5578, find_res_string(5578));
  dlg_set_button_texts(d, 1, 0, 0);
  if (QWidget* link = dialog_item(d, 5577)) {
    link->setStyleSheet("color: blue; background: transparent;");
    link->setCursor(Qt::PointingHandCursor);
    // The link is the filter's parent, so Qt deletes the filter with it.
    link->installEventFilter(new LinkClick(d, link));
  }
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(d, 1)))
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
  // The size is fitted once the texts are in, and before centring.
  d->adjustSize();
  center_on_parent(d);
  return d->exec();
}
