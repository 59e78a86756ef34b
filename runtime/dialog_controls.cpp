/*
 * Reads and writes dialog controls by id, and holds a few geometry and painting helpers for
 * dialogs. Text passes through dlg_set_text and dlg_get_text, which find the widget, try the
 * supported Qt classes in turn and convert between the program's CP1252 strings and Qt's; the
 * status line, button captions and number readers build on these two. A control that does not
 * exist is skipped when written and reads as an empty text.
 */
#include "runtime/dialog_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/text_edit.h"
#include "runtime/upcalls.h"

// A missing control needs no test of its own: qobject_cast of a null pointer gives null, so no
// branch is taken. The same holds for a widget of another class.
void dlg_set_text(QWidget* dialog, int32_t control, const std::string& text) {
  QWidget* w = dialog_item(dialog, control);
  QString t = from_cp1252(text);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(t);
  else if (auto* x = qobject_cast<QTextEdit*>(w)) x->setPlainText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

std::string dlg_get_text(QWidget* dialog, int32_t control) {
  QWidget* w = dialog_item(dialog, control);
  QString t;
  if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
  else if (auto* e = qobject_cast<QLineEdit*>(w)) t = e->text();
  else if (auto* c = qobject_cast<QComboBox*>(w)) t = c->currentText();
  else if (auto* x = qobject_cast<QTextEdit*>(w)) t = x->toPlainText();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) t = g->title();
  return to_cp1252(t);
}

void dlg_status_text(QWidget* dialog, const std::string& text) {
  dlg_set_text(dialog, kDialogStatusControl, text);
}

void dlg_status_beep(QWidget* dialog, const std::string& text) {
  dlg_status_text(dialog, text);
  QApplication::beep();
}

void dlg_clear_text(QWidget* dialog, int32_t control) { dlg_set_text(dialog, control, ""); }

namespace {
// Runs f on the control's widget, or does nothing when the dialog has no such control.
template <class F>
void with_item(QWidget* dialog, int32_t control, F f) {
  if (QWidget* w = dialog_item(dialog, control)) f(w);
}
}  // namespace

void dlg_enable(QWidget* dialog, int32_t control) {
  with_item(dialog, control, [](QWidget* w) { w->setEnabled(true); });
}
void dlg_disable(QWidget* dialog, int32_t control) {
  with_item(dialog, control, [](QWidget* w) { w->setEnabled(false); });
}
void dlg_show(QWidget* dialog, int32_t control) {
  with_item(dialog, control, [](QWidget* w) { w->setVisible(true); });
}
void dlg_hide(QWidget* dialog, int32_t control) {
  with_item(dialog, control, [](QWidget* w) { w->setVisible(false); });
}

// sscanf skips leading blanks and stops at the first character that does not fit, so "12.5 mm"
// reads as 12.5. The result goes through v so that the caller's value stays untouched on failure.
int dlg_get_double(QWidget* dialog, int32_t control, double& value) {
  std::string text = dlg_get_text(dialog, control).substr(0, 255);
  double v;
  if (std::sscanf(text.c_str(), "%lf", &v) != 1) return 0;
  value = v;
  return 1;
}

int dlg_get_int(QWidget* dialog, int32_t control, int32_t& value) {
  std::string text = dlg_get_text(dialog, control).substr(0, 255);
  trim_both(text);
  if (text.empty()) return 0;
  double v;
  // The text is read as a double, so "3.9" is accepted and becomes 3, and "-3.9" becomes -3.
  // Infinity and NaN also scan as doubles and are refused here, since the limits below could not
  // give NaN an integer value.
  if (std::sscanf(text.c_str(), "%lf", &v) != 1 || !std::isfinite(v)) return 0;
  v = std::trunc(v);
  // Beyond the word's range the value is held at its limits.
  value = v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(v);
  return 1;
}

void dlg_set_button_texts(QWidget* dialog, int ok, int cancel, int help) {
  const struct {
    int flag;
    int32_t control, text;
  } buttons[] = {{ok, 1, 4990}, {cancel, 2, 4991}, {help, 5113, 4992}};
  for (const auto& b : buttons)
    if (b.flag && dialog_item(dialog, b.control)) dlg_set_text(dialog, b.control, find_res_string(b.text));
}

void center_on_parent(QWidget* window) {
  if (!window) return;
  QWidget* parent = window->parentWidget();
  if (!parent) return;
  QRect p = parent->frameGeometry();
  QRect w = window->frameGeometry();
  // Frame sizes are used, so title bars and borders count. With a parent at left 100 and 400 wide,
  // a window 200 wide goes to 100 + (400 - 200) / 2 = 200; a window wider than its parent sticks
  // out on both sides.
  window->move(p.left() + (p.width() - w.width()) / 2, p.top() + (p.height() - w.height()) / 2);
}

void dlg_units_to_pixels(int32_t x, int32_t y, int32_t& px, int32_t& py) {
  int32_t bx = 0, by = 0;
  dialog_base_units(bx, by);
  // A base unit spans 4 dialog units across and 8 down. Adding 0.5 before the cast rounds positive
  // results: 7 units at a base of 6 are 10.5 pixels and give 11.
  px = static_cast<int32_t>(x * bx / 4.0 + 0.5);
  py = static_cast<int32_t>(y * by / 8.0 + 0.5);
}

void dp_to_lp(QPainter* dc, int32_t& x, int32_t& y) {
  bool invertible = false;
  QTransform back = dc->deviceTransform().inverted(&invertible);
  // A transform that cannot be inverted leaves the point as it was.
  if (!invertible) return;
  QPointF p = back.map(QPointF(x, y));
  x = static_cast<int32_t>(std::lround(p.x()));
  y = static_cast<int32_t>(std::lround(p.y()));
}

void fill_rect_pen(QPainter* dc, const QRect& rect, int32_t pen_index) {
  const ViewPalette& palette = view_palette();
  size_t entry = static_cast<size_t>(pen_index & 0xffff);
  // An index past the end of the palette falls back to a default entry instead of reading outside
  // the table.
  ViewPaletteEntry e = entry < palette.entries.size() ? palette.entries[entry] : ViewPaletteEntry{};
  dc->fillRect(rect, QColor(e.red, e.green, e.blue));
}
