/*
 * Asks the user a question in a modal QMessageBox, or answers it without one. show_message_box
 * tries the hook first, then unattended mode, which writes the text to standard error and picks
 * the default button, then a plain print when no QApplication exists, and only then a real box.
 * The hook, the mode and its report are file-wide variables without a lock, so they need setting
 * before the boxes they are to affect.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

#include "platform/qt_text.h"
#include "platform/unattended_boxes.h"

namespace {
MessageBoxHook g_hook = nullptr;
bool g_unattended = false;
UnattendedReport g_report = nullptr;
int32_t g_lines_written = 0;

// The text of a box as one line of standard error.
std::string one_line(const std::string& text) {
  // Runs of blanks shrink to one space and carriage returns vanish: "a\r\n\tb " becomes "vistrane:
  // a b".
  const std::string line = "vistrane: " + text;
  std::string out;
  for (char c : line) {
    if (c == '\r') continue;
    const bool blank = c == '\n' || c == '\t' || c == ' ';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

QMessageBox::Icon icon_of(int32_t style) {
  // Only these four bits choose the icon: 0x2134 gives 0x30, the warning icon, whatever the other
  // flags are.
  switch (style & 0xF0) {
    case kMbIconStop: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int32_t code;
};
}  // namespace

// Returns the previous hook, so that a caller can put it back afterwards.
MessageBoxHook set_message_box_hook(MessageBoxHook hook) {
  MessageBoxHook old = g_hook;
  g_hook = hook;
  return old;
}

// Must agree with the default chosen in show_message_box. For 0x104 the low bits are 4, Yes and
// No, and the flag picks the second, so the result is kIdNo, 7.
int32_t default_button_code(int32_t style) {
  const bool second = (style & kMbDefButton2) != 0;
  switch (style & 0xF) {
    case kMbOkCancel: return second ? kIdCancel : kIdOk;
    case kMbYesNoCancel:
    case kMbYesNo: return second ? kIdNo : kIdYes;
    case kMbRetryCancel: return second ? kIdCancel : kIdRetry;
    default: return kIdOk;
  }
}

void set_unattended_message_boxes(bool on, UnattendedReport report) {
  g_unattended = on;
  // Turning the mode off also drops the report, so no stale pointer is called later.
  g_report = on ? report : nullptr;
}

bool unattended_message_boxes() { return g_unattended; }

void write_unattended_line(const std::string& text) {
  const std::string line = one_line(text);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  ++g_lines_written;
}

int32_t unattended_lines_written() { return g_lines_written; }

int32_t show_message_box(QWidget* owner, const std::string& text, const std::string& caption,
                         int32_t style) {
  if (g_hook) return g_hook(MessageBoxRequest{owner, text, caption, style});
  if (g_unattended) {
    write_unattended_line(text);
    if (g_report) g_report(one_line(text));
    return default_button_code(style);
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // 0 is none of the button codes, so callers can tell that nothing was answered.
    return 0;
  }
  std::vector<ButtonSpec> buttons;
  // Order counts: index 1 is what kMbDefButton2 selects, and Cancel must come last for the
  // has_cancel test below.
  switch (style & 0xF) {
    case kMbOkCancel: buttons = {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}}; break;
    case kMbYesNoCancel:
      buttons = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo},
                 {QMessageBox::Cancel, kIdCancel}};
      break;
    case kMbYesNo: buttons = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}}; break;
    case kMbRetryCancel: buttons = {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}}; break;
    default: buttons = {{QMessageBox::Ok, kIdOk}}; break;
  }
  QMessageBox box(icon_of(style), from_cp1252(caption), from_cp1252(text), QMessageBox::NoButton,
                  owner);
  // Otherwise Qt might take text that looks like HTML for markup.
  box.setTextFormat(Qt::PlainText);
  for (const ButtonSpec& b : buttons) box.addButton(b.button);
  size_t def = (style & kMbDefButton2) && buttons.size() > 1 ? 1 : 0;
  box.setDefaultButton(buttons[def].button);
  // Escape (or closing the box) means Cancel when there is one, else the
  // only button.
  bool has_cancel = buttons.back().code == kIdCancel;
  if (has_cancel) box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons.size() == 1) box.setEscapeButton(buttons[0].button);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const ButtonSpec& b : buttons)
    if (clicked && clicked == box.button(b.button)) return b.code;
  // Reached when no listed button was clicked.
  return has_cancel ? kIdCancel : buttons[0].code;
}
