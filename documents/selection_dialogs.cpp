// The list dialogs of the layouts, pages and named views: shown in the
// view's bottom-right corner, ended by OK, Cancel or a double click on an
// entry. A double click closes the list on the second press; its release
// would then reach the view as a click of its own, so it is taken here.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QListWidget>
#include <QMouseEvent>
#include <QPoint>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "documents/layout_selection.h"
#include "graphics/view_window.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kCornerInset = 15;
// How long a double click's release is waited for.
constexpr int kReleaseWaitMs = 500;

int32_t g_no_corner = 0;

// Takes the next left-button release from whatever window it goes to.
class ReleaseTaker : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    taken = true;
    if (loop != nullptr) loop->quit();
    return true;
  }
  bool taken = false;
  QEventLoop* loop = nullptr;
};

void take_button_release() {
  ReleaseTaker taker;
  QEventLoop loop;
  taker.loop = &loop;
  QCoreApplication::instance()->installEventFilter(&taker);
  // A release already queued is taken at once; else wait a moment for it.
  QCoreApplication::processEvents();
  if (!taker.taken) {
    QTimer::singleShot(kReleaseWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QCoreApplication::instance()->removeEventFilter(&taker);
}

}  // namespace

int32_t dialog_no_corner() { return g_no_corner; }
void set_dialog_no_corner(int32_t flag) { g_no_corner = flag; }

void place_dialog_corner(QWidget* dialog) {
  QWidget* view = view_window();
  if (g_no_corner != 0 || dialog == nullptr || view == nullptr) return;
  dialog->adjustSize();
  // The window's outer edges count: its frame is known once it is created.
  dialog->winId();
  const QMargins frame = dialog->windowHandle() != nullptr ? dialog->windowHandle()->frameMargins() : QMargins();
  const int width = dialog->width() + frame.left() + frame.right();
  const int height = dialog->height() + frame.top() + frame.bottom();
  const QPoint corner = view->mapToGlobal(QPoint(view->width(), view->height()));
  dialog->move(corner.x() - kCornerInset - width, corner.y() - kCornerInset - height);
}

int32_t run_list_dialog(int32_t dialog_id, int32_t caption_id, const std::vector<std::string>& names,
                        int32_t selected, bool sorted) {
  std::unique_ptr<QDialog> dialog(create_dialog(dialog_id, frame_window()));
  if (!dialog) return -1;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(caption_id)));
  auto* list = d->findChild<QListWidget*>();
  if (list == nullptr) return -1;
  list->setSortingEnabled(sorted);
  for (size_t i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromLatin1(names[i].c_str()));
    item->setData(Qt::UserRole, int(i));
    list->addItem(item);
    if (int32_t(i) == selected) list->setCurrentItem(item);
  }
  bool double_click = false;
  QObject::connect(list, &QListWidget::itemDoubleClicked, d, [d, &double_click](QListWidgetItem*) {
    double_click = true;
    d->done(1);
  });
  if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1)))
    QObject::connect(ok, &QAbstractButton::clicked, d, [d] { d->done(1); });
  if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(0); });
  place_dialog_corner(d);
  const int result = d->exec();
  QListWidgetItem* chosen = list->currentItem();
  const int32_t row = result == 1 && chosen != nullptr ? chosen->data(Qt::UserRole).toInt() : -1;
  if (double_click) take_button_release();
  return row;
}
