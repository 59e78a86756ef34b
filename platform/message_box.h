#pragma once
// Message boxes over QMessageBox, with the platform's style flags and button
// codes. Texts are 8-bit (Windows-1252). Tests may install a hook that
// answers in place of the box.
#include <cstdint>
#include <string>

class QWidget;

// Buttons (low 4 bits of the style).
inline constexpr int32_t kMbOk = 0x0;
inline constexpr int32_t kMbOkCancel = 0x1;
inline constexpr int32_t kMbYesNoCancel = 0x3;
inline constexpr int32_t kMbYesNo = 0x4;
inline constexpr int32_t kMbRetryCancel = 0x5;
// Icons.
inline constexpr int32_t kMbIconStop = 0x10;
inline constexpr int32_t kMbIconQuestion = 0x20;
inline constexpr int32_t kMbIconExclamation = 0x30;
inline constexpr int32_t kMbIconInformation = 0x40;
// The second button is the default one.
inline constexpr int32_t kMbDefButton2 = 0x100;
inline constexpr int32_t kMbTaskModal = 0x2000;

// Button codes returned.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdRetry = 4;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;

struct MessageBoxRequest {
  QWidget* owner;
  std::string text;
  std::string caption;
  int32_t style;
};

// Shows the box modally and returns the button pressed (Escape or closing the
// box gives Cancel, or the only button). Without a running application the
// text goes to standard error and the result is 0.
int32_t show_message_box(QWidget* owner, const std::string& text, const std::string& caption,
                         int32_t style);

// While a hook is set, show_message_box calls it instead of showing a box.
using MessageBoxHook = int32_t (*)(const MessageBoxRequest& request);
MessageBoxHook set_message_box_hook(MessageBoxHook hook);
