// The About box (dialog 5390): the version, the notices and the maker's or
// distributor's links, shown in blue and opened by the desktop when clicked.
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/help_dde.h"
#include "app/window_table.h"
#include "documents/editions.h"
#include "documents/upcalls.h"
#include "platform/desktop.h"
#include "platform/qt_text.h"
#include "platform/version.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/upcalls.h"

namespace {

// A missing string becomes an empty one, because building a std::string from a null pointer is
// undefined.
std::string about_res(int32_t id) {
  const char* text = find_res_string(id);
  return text ? text : "";
}

// The link items and what a click on each opens.
std::string link_target(int32_t id) {
  switch (id) {
    case 2103: return product_page_url(0);
    case 2105: return support_page_url();
    case 2107: return distributor_page_url();
    case 2104: return about_mail_link();
    default: return {};
  }
}

// Over a link's text the pointer becomes the hand; a left-button release
// there opens the link.
class LinkWatcher : public QObject {
 public:
  // The dialog is also the QObject parent, so it deletes the watcher. The links are taken by
  // value, so the list must be complete before the watcher is made.
  LinkWatcher(QDialog* dialog, std::vector<int32_t> links) : QObject(dialog), dialog_(dialog), links_(std::move(links)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
    auto* w = static_cast<QWidget*>(watched);
    // The event position is relative to the watched item, while link_at compares in dialog
    // coordinates.
    const QPoint at = w->mapTo(dialog_, static_cast<QMouseEvent*>(event)->position().toPoint());
    const int32_t link = link_at(at);
    if (t == QEvent::MouseMove) {
      w->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (link && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // Qt sends the release to the widget that took the press, even when the pointer has left it,
      // so the text under the pointer decides, not the widget.
      open_with_desktop(link_target(link));
    }
    // The event is only observed; the item still gets it.
    return false;
  }

 private:
  // Returns the id of the first link whose text holds the point, or 0 for none. Right and bottom
  // edges lie outside. Measuring anew each time follows the current text and layout.
  int32_t link_at(const QPoint& at) const {
    for (int32_t id : links_) {
      int32_t l = 0, t = 0, r = 0, b = 0;
      if (measure_dialog_item_text(dialog_, id, 0, l, t, r, b) && at.x() >= l && at.x() < r && at.y() >= t &&
          at.y() < b)
        return id;
    }
    return 0;
  }
  QDialog* dialog_;
  std::vector<int32_t> links_;
};

}  // namespace

int32_t is_german_edition() { return get_distrib_edition() == 1 ? 1 : 0; }
int32_t is_french_edition() { return get_distrib_edition() == 2 ? 1 : 0; }
int32_t is_standard_edition() { return get_distrib_edition() == 0 ? 1 : 0; }

std::string distributor_email() {
  // Edition 5 has an address of its own but no distributor link in the box; editions not listed
  // share the default address.
  switch (get_distrib_edition()) {
    case 1: return "info@orbelco.de";
    case 2: return "info@orbelco.fr";
    case 5: return "partners@orbelco.com";
    default: return "support@orbelco.com";
  }
}

std::string about_mail_link() {
  std::string link = "mailto:" + distributor_email() + "?Subject=" + kProductName + " " + kVersionMajor + " " +
                     kVersionRevision;
  if (is_standard_edition()) link += " - software enquiry";
  return link;
}

// Gives the text's rectangle in dialog coordinates, or returns 0 with the outputs untouched when
// the item is missing. A box at left 10, 200 wide, with text 80 wide gives 10 to 90, or 70 to 150
// when centred is 1. The height is always centred.
int32_t measure_dialog_item_text(QWidget* dialog, int32_t item_id, int32_t centred, int32_t& left, int32_t& top,
                                 int32_t& right, int32_t& bottom) {
  QWidget* item = dialog_item(dialog, item_id);
  if (!item) return 0;
  auto* label = qobject_cast<QLabel*>(item);
  auto* button = qobject_cast<QPushButton*>(item);
  // An item that is neither label nor button counts as empty text: its width is 0, so no point
  // hits it.
  QString text = label ? label->text() : button ? button->text() : QString();
  text.truncate(256);
  const QFontMetrics metrics(item->font());
  const QRect box(item->mapTo(dialog, QPoint(0, 0)), item->size());
  // Text longer than its box is cut to the box, so the rectangle never reaches past the item.
  const int w = std::min(metrics.horizontalAdvance(text), box.width());
  const int h = std::min(metrics.height(), box.height());
  left = centred == 1 ? box.left() + (box.width() - w) / 2 : box.left();
  top = box.top() + (box.height() - h) / 2;
  right = left + w;
  bottom = top + h;
  return 1;
}

void show_about_box() {
  std::unique_ptr<QDialog> owned(create_dialog(5390, window_widget(1)));
  if (!owned) return;
  QDialog* d = owned.get();
  dlg_set_button_texts(d, 1, 1, 0);
  d->setWindowTitle(from_cp1252(about_res(5390)));
  for (int32_t id : {5393, 5394, 5395, 5396, 5397, 5398}) dlg_set_text(d, id, about_res(id));
  dlg_set_text(d, 542, about_res(2107));
  dlg_set_text(d, 2103, product_page_url(1));
  dlg_set_text(d, 2105, about_res(5411));
  dlg_set_text(d, 2104, distributor_email());
  std::vector<int32_t> links = {2103, 2104, 2105};
  // Only these two editions show the distributor's link; elsewhere its items are hidden and 2107
  // stays out of the watched list.
  if (is_german_edition() || is_french_edition()) {
    dlg_set_text(d, 2107, is_french_edition() ? "Orbelco France" : "Orbelco Deutschland");
    links.push_back(2107);
  } else {
    dlg_hide(d, 542);
    dlg_hide(d, 2107);
  }
  d->setWindowTitle(from_cp1252(about_res(1039) + " " + about_res(1040)));
  dlg_set_text(d, 5392, std::string(kProductName) + " " + about_res(1052) + " " + kVersionMajor + "  " + kVersionRevision);

  auto* watcher = new LinkWatcher(d, links);
  for (int32_t id : links) {
    if (QWidget* link = dialog_item(d, id)) {
      link->setStyleSheet("color: rgb(0, 0, 255); background: transparent;");
      // Without tracking, Qt reports moves only while a button is held, and the hand would not
      // appear on hovering.
      link->setMouseTracking(true);
      link->installEventFilter(watcher);
    }
  }
  for (int32_t id : {1, 2})
    if (auto* b = qobject_cast<QPushButton*>(dialog_item(d, id))) QObject::connect(b, &QPushButton::clicked, d, [d] { d->done(1); });
  // Escape ends in reject(), which sets the result to 0 before this signal; the box then ends with
  // 1, as with its buttons.
  QObject::connect(d, &QDialog::rejected, d, [d] { d->setResult(1); });
  // Sized after the texts are set and before centring, which depends on the final size.
  d->adjustSize();
  center_on_parent(d);
  d->exec();
}
