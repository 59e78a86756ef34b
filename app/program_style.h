#pragma once
// The program's widget style: the style Qt chose for the application (the
// desktop's, or the one asked for with -style), except that the icon of a
// toolbar's extension button (shown only when the toolbar is too short for
// its buttons) is read from that style when it is first drawn or measured,
// not when the toolbar is made. Qt's image reader, given a file without a
// format, loads every image format plug-in (TIFF, WebP, JPEG, MNG and the
// libraries they bring) to ask each whether it reads the file; making the
// toolbars did that at every start, for icons a run seldom shows.
#include <QIcon>
#include <QProxyStyle>
#include <functional>

// An icon made by make when first asked about (its pixels, sizes or name),
// not when it is set: an icon a run may never show costs that run nothing.
// Every answer is then the made icon's.
QIcon deferred_icon(std::function<QIcon()> make);
// The same for a picture the program draws itself, which is never null:
// whether the icon is null (a tool button's size hint asks it) is answered
// without making it.
QIcon deferred_drawn_icon(std::function<QIcon()> make);

class ProgramStyle : public QProxyStyle {
 public:
  // Over a new object of the style named key (QStyle::name()).
  explicit ProgramStyle(const QString& key);
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
};

// Makes the application's style a ProgramStyle over the style it has.
void use_program_style();
