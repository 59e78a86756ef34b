// Icons made when first asked about: the program's icon and the toolbars'
// extension icons (the program's style) are those made at once, pixel for
// pixel, and are made only when first used; every other answer of the style
// is the style's own.
#include "app/program_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>
#include <string>

#include "resources/program_icon.h"
#include "runtime/testing/qt_app.h"

namespace {

// The style under the program's, counting the icons asked of it.
class CountingStyle : public QProxyStyle {
 public:
  explicit CountingStyle(const QString& key) : QProxyStyle(key) {}
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    ++asked;
    return QProxyStyle::standardIcon(which, option, widget);
  }
  mutable int asked = 0;
};

// What an icon shows and says for one size, mode and state at a pixel ratio.
struct Look {
  QImage pixmap;
  qreal ratio = 0;
  QSize actual;
  QImage painted;
};

// Compares what two icons show and say, field by field.
void expect_same(const Look& a, const Look& b, const std::string& where) {
  EXPECT_EQ(a.pixmap, b.pixmap) << where << ": pixmap";
  EXPECT_EQ(a.ratio, b.ratio) << where << ": pixel ratio";
  EXPECT_EQ(a.actual, b.actual) << where << ": actual size";
  EXPECT_EQ(a.painted, b.painted) << where << ": painted";
}

Look look(const QIcon& icon, int size, QIcon::Mode mode, QIcon::State state, qreal ratio) {
  Look l;
  const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio, mode, state);
  l.pixmap = pixmap.toImage();
  l.ratio = pixmap.devicePixelRatio();
  l.actual = icon.actualSize(QSize(size, size), mode, state);
  // Painted into a rectangle taller than the icon, centred and at a corner.
  QImage target(int(120 * ratio), int(60 * ratio), QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(ratio);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  icon.paint(&painter, QRect(3, 5, size, size + 3), Qt::AlignCenter, mode, state);
  icon.paint(&painter, QRect(60, 5, size, size + 3), Qt::AlignRight | Qt::AlignBottom, mode, state);
  painter.end();
  l.painted = target;
  return l;
}

TEST(DeferredIcon, IsMadeOnTheFirstQuestionAndAnswersAsTheIconMadeAtOnce) {
  ensure_qt_app();
  int made = 0;
  const QIcon icon = deferred_icon([&made] {
    ++made;
    return program_icon();
  });
  const QIcon copy = icon;
  EXPECT_EQ(made, 0);
  const QIcon expected = program_icon();
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
  for (const int size : {16, 20, 32, 40, 256})
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (const qreal ratio : {1.0, 1.5, 2.0})
        expect_same(look(icon, size, mode, QIcon::Off, ratio), look(expected, size, mode, QIcon::Off, ratio),
                    "size " + std::to_string(size) + " mode " + std::to_string(mode) + " ratio " +
                        std::to_string(ratio));
  EXPECT_EQ(made, 1) << "made once, the copies sharing it";
  // An icon made empty is a null icon, as it would have been.
  EXPECT_TRUE(deferred_icon([] { return QIcon(); }).isNull());
}

// A drawn picture's deferred icon on a tool button (as the status bar's
// toggles have them): the button's size is that with the icon made at once,
// without making it; the picture is made when the button is painted, once,
// and the painted button is the one with the icon made at once.
TEST(DeferredIcon, ADrawnIconSizesItsButtonUnmadeAndPaintsItAsMadeAtOnce) {
  ensure_qt_app();
  const auto picture = [] {
    QImage image(22, 21, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QPainter p(&image);
    p.setPen(Qt::blue);
    p.drawLine(2, 3, 19, 17);
    p.end();
    return QIcon(QPixmap::fromImage(image));
  };
  for (const Qt::ToolButtonStyle style : {Qt::ToolButtonIconOnly, Qt::ToolButtonTextBesideIcon}) {
    int made = 0;
    const QIcon drawn = deferred_drawn_icon([&] {
      ++made;
      return picture();
    });
    QToolButton deferred, at_once;
    for (QToolButton* b : {&deferred, &at_once}) {
      b->setToolButtonStyle(style);
      b->setIconSize(QSize(22, 21));
      b->setText("Go");
    }
    deferred.setIcon(drawn);
    at_once.setIcon(picture());
    EXPECT_FALSE(deferred.icon().isNull());
    EXPECT_EQ(deferred.sizeHint(), at_once.sizeHint()) << style;
    EXPECT_EQ(made, 0) << "sized without being made";
    for (QToolButton* b : {&deferred, &at_once}) b->resize(b->sizeHint());
    EXPECT_EQ(deferred.grab().toImage(), at_once.grab().toImage()) << style;
    EXPECT_EQ(made, 1) << "made when first painted";
  }
  // A deferred icon that may be empty is still made to tell.
  EXPECT_TRUE(deferred_icon([] { return QIcon(); }).isNull());
}

TEST(ProgramStyle, ExtensionIconsAreTheUnderlyingStylesReadWhenFirstUsed) {
  ensure_qt_app();
  ProgramStyle program(QApplication::style()->name());
  auto* under = new CountingStyle(QApplication::style()->name());
  program.setBaseStyle(under);
  for (const QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QStyleOption option;
      option.direction = direction;
      under->asked = 0;
      const QIcon icon = program.standardIcon(which, &option, nullptr);
      EXPECT_EQ(under->asked, 0) << "read when made";
      // The option is kept whole: one changed after the icon was made does not count.
      option.direction = direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
      QStyleOption same;
      same.direction = direction;
      const QIcon expected = under->QProxyStyle::standardIcon(which, &same, nullptr);
      ASSERT_FALSE(expected.isNull());
      EXPECT_FALSE(icon.isNull());
      EXPECT_EQ(under->asked, 1);
      EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
      EXPECT_EQ(icon.name(), expected.name());
      for (const int size : {8, 12, 16, 20, 24, 32, 48})
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
          for (const QIcon::State state : {QIcon::Off, QIcon::On})
            for (const qreal ratio : {1.0, 1.5, 2.0})
              expect_same(look(icon, size, mode, state, ratio), look(expected, size, mode, state, ratio),
                          std::to_string(which) + " direction " + std::to_string(direction) + " size " +
                              std::to_string(size) + " mode " + std::to_string(mode) + " state " +
                              std::to_string(state) + " ratio " + std::to_string(ratio));
      EXPECT_EQ(under->asked, 1) << "read once";
    }
  }
  // Other icons, and extension icons asked with an option of a derived kind, are the style's at once.
  under->asked = 0;
  const QIcon question = program.standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, nullptr);
  EXPECT_EQ(under->asked, 1);
  EXPECT_EQ(question.pixmap(32).toImage(), under->QProxyStyle::standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32).toImage());
  QStyleOptionButton button;
  program.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &button, nullptr);
  EXPECT_EQ(under->asked, 2);
}

}  // namespace
