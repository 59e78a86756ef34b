// Icons made when first asked about, and the program's style that defers the
// toolbars' extension icons (app/program_style.h).
#include "app/program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <optional>
#include <utility>

namespace {

// An icon made by a function on the first question put to it; every answer
// is then that icon's.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(std::function<QIcon()> make, bool never_null) : make_(std::move(make)), never_null_(never_null) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // rect is already placed and sized for the icon (QIcon::paint did it):
    // the icon's picture for it fills it, as a pixmap icon paints itself.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, icon().pixmap(rect.size(), ratio, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // size comes in device pixels (QIcon::pixmap has multiplied it by
    // scale); the made icon's pixmap() takes it in its logical units.
    return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    icon();
    icon_.addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& file, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    icon();
    icon_.addFile(file, size, mode, state);
  }
  QString key() const override { return QStringLiteral("DeferredIcon"); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  bool isNull() override { return never_null_ && make_ ? false : icon().isNull(); }

 private:
  const QIcon& icon() {
    if (make_) {
      icon_ = make_();
      make_ = nullptr;
    }
    return icon_;
  }

  std::function<QIcon()> make_;
  bool never_null_;
  QIcon icon_;
};

// Set while a deferred extension icon is read from the style: an icon the
// style asks its proxy for meanwhile is not deferred again.
bool g_reading = false;

}  // namespace

QIcon deferred_icon(std::function<QIcon()> make) { return QIcon(new DeferredIcon(std::move(make), false)); }

QIcon deferred_drawn_icon(std::function<QIcon()> make) { return QIcon(new DeferredIcon(std::move(make), true)); }

ProgramStyle::ProgramStyle(const QString& key) : QProxyStyle(key) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  // The toolbar passes a plain option (its direction, palette, state): it is
  // kept whole. An option of a derived kind is not, and is answered at once.
  const bool plain = option == nullptr ||
                     (option->type == QStyleOption::SO_Default && option->version == QStyleOption::Version);
  if (g_reading || !plain || (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton))
    return QProxyStyle::standardIcon(which, option, widget);
  std::optional<QStyleOption> kept;
  if (option != nullptr) kept = *option;
  // QPointer keeps no const object; the widget is only handed back to the style.
  return deferred_icon([style = QPointer<QStyle>(baseStyle()), which, kept,
                        owner = QPointer<QWidget>(const_cast<QWidget*>(widget))] {
    if (!style) return QIcon();
    g_reading = true;
    QIcon icon = style->standardIcon(which, kept ? &*kept : nullptr, owner);
    g_reading = false;
    return icon;
  });
}

void use_program_style() { QApplication::setStyle(new ProgramStyle(QApplication::style()->name())); }
