#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

#include "platform/qt_text.h"

namespace {
MessageBoxHook g_hook = nullptr;

QMessageBox::Icon icon_of(int32_t style) {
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

MessageBoxHook set_message_box_hook(MessageBoxHook hook) {
  MessageBoxHook old = g_hook;
  g_hook = hook;
  return old;
}

int32_t show_message_box(QWidget* owner, const std::string& text, const std::string& caption,
                         int32_t style) {
  if (g_hook) return g_hook(MessageBoxRequest{owner, text, caption, style});
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return 0;
  }
  std::vector<ButtonSpec> buttons;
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
  return has_cancel ? kIdCancel : buttons[0].code;
}
