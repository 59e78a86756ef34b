// PROVISIONAL: documents/ stand-in: the text-list and Edit Text dialog procedures until the documents and settings are built; "List Vertices" writes nothing yet.
#include <QCursor>
#include <QGuiApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "documents/text_dialogs.h"
#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
// The dialog is the connection's context object, so the link goes away with it. When the id has no
// item, or one that is not a push button, nothing is wired.
void end_on_click(QDialog* dialog, int32_t id, int32_t result) {
  if (auto* b = qobject_cast<QPushButton*>(dialog_item(dialog, id)))
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
}

std::string field(QDialog* dialog, int32_t id) {
  auto* e = qobject_cast<QLineEdit*>(dialog_item(dialog, id));
  return e ? to_cp1252(e->text()) : std::string();
}

void set_field(QDialog* dialog, int32_t id, const std::string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(dialog_item(dialog, id))) e->setText(from_cp1252(text));
}

// The text as one number (blanks around it allowed); false when it is none.
bool read_number(const std::string& text, double& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // strtod leaves end at the start when it finds no number, which covers an empty field. The value
  // is written only on success, so the caller's variable keeps its content otherwise.
  if (end == s) return false;
  while (*end == ' ') ++end;
  // Text left after the number refuses the whole entry, so "2.5 x" fails. The finite check turns
  // away "inf", "nan" and overflowing input, which strtod accepts.
  if (*end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string format_size(double size) {
  // Decimals grow as the size shrinks: 25 gives "25", 2.5 gives "2.5", 0.25 gives "0.25" and
  // 0.0125 gives "0.0125". The bounds are strict, so exactly 20 still gives "20.0".
  const char* format = size > 20 ? "%.0lf" : size > 2 ? "%.1lf" : size > 0.2 ? "%.2lf" : size > 0.002 ? "%.4lf" : "%lf";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, size);
  return buffer;
}
}  // namespace

void text_list_dlgproc(QDialog* dialog, const TextListRequest& request) {
  int32_t bx = 0, by = 0;
  dialog_base_units(bx, by);
  auto* text = qobject_cast<QPlainTextEdit*>(dialog_item(dialog, 201));
  if (text) {
    text->setFont(request.font);
    QString shown = from_cp1252(request.text);
    shown.replace("\r\n", "\n");
    // The line end after the last line would show as an extra empty line.
    if (shown.endsWith('\n')) shown.chop(1);
    text->setPlainText(shown);
    text->setHorizontalScrollBarPolicy(request.scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
  if (QWidget* vertices = dialog_item(dialog, 202)) {
    vertices->setVisible(request.vertices != 0);
    if (auto* b = qobject_cast<QPushButton*>(vertices))
      QObject::connect(b, &QPushButton::clicked, dialog,
                       [] { ctrace_printf("text_list_dlgproc: no inquired entity to list\n"); });
  }
  end_on_click(dialog, 1, 1);
  // A layout unit is a quarter of bx across and an eighth of by down: width 200 with bx 8 gives
  // 400 pixels.
  const int32_t width = request.width * bx / 4, height = request.height * by / 8;
  dialog->resize(std::max(width, 120), std::max(height, 80));
  // Next to the pointer, kept on its screen.
  QPoint at = QCursor::pos() - QPoint(dialog->width() / 2, dialog->height() / 2);
  if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
    const QRect area = screen->availableGeometry();
    // std::clamp needs an upper bound not below the lower one; the inner max ensures that when the
    // dialog is wider than the screen, which then puts it at the left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - dialog->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - dialog->height())));
  }
  dialog->move(at);
}

// One pass from left to right; replaced characters are not scanned again. An unmatched percent
// sign is copied alone and the scan moves on by one, so "%%%c" becomes a percent sign followed by
// the character for %%c.
std::string replace_text_codes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size()) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
      const char* replacement = c == 'c' ? "\xD8" : c == 'd' ? "\xB0" : c == 'p' ? "\xB1" : nullptr;
      if (replacement) {
        out += replacement;
        i += 2;
        continue;
      }
      if (i + 4 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
          std::isdigit(static_cast<unsigned char>(text[i + 3])) && std::isdigit(static_cast<unsigned char>(text[i + 4]))) {
        const int code = std::stoi(text.substr(i + 2, 3));
        // %%065 becomes "A", while %%000 and %%300 fall outside one non-zero byte and stay as
        // typed.
        if (code >= 1 && code <= 255) {
          out += static_cast<char>(code);
          i += 4;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

void edit_text_dlgproc(QDialog* dialog, EditTextState& state) {
  set_field(dialog, 201, state.text);
  set_field(dialog, 202, format_size(state.size));
  char factor[64];
  std::snprintf(factor, sizeof factor, "%.2lf", state.factor);
  set_field(dialog, 204, factor);
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(dialog, 1))) {
    // The state is captured by reference, so it must outlive the dialog. It changes only here, and
    // Cancel leaves it as it was.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &state] {
      std::string text = field(dialog, 201);
      // The cut comes before the codes are replaced, so the limit counts the characters as typed.
      if (text.size() > 260) text.resize(260);
      state.text = replace_text_codes(text);
      double v = 0;
      // The limits are relative to the old size: with 10, entries between 0.1 and 1000 pass, both
      // ends excluded. A refused entry keeps the old value and the dialog still closes with 1.
      if (read_number(field(dialog, 202), v) && v > 1e-6 && v > 0.01 * state.size && v < 100 * state.size)
        state.size = v;
      if (read_number(field(dialog, 204), v) && std::fabs(v) > 0.25 && std::fabs(v) < 5) state.factor = v;
      dialog->done(1);
    });
  }
  end_on_click(dialog, 2, 0);
}
