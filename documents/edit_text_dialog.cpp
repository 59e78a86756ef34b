/*
 * Fills the Edit Text dialog from an EditTextState and, on OK, writes the accepted values back
 * into it. Text is converted between Windows-1252 and Qt's strings in field and set_field only.
 * Cancel leaves the state as it was.
 */
#include "documents/edit_text_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdio>

#include "dwgread/text_codes.h"
#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"

namespace {
constexpr int32_t kEditText = 201, kSize = 202, kFactor = 204;
constexpr int32_t kSizeLabel = 203, kTextLabel = 205, kFactorLabel = 206;
constexpr size_t kMaxText = 259;

// A missing control reads as empty text. No number can be scanned from that, so the old height or
// factor stays.
std::string field(QDialog* dialog, int32_t id) {
  auto* e = qobject_cast<QLineEdit*>(dialog_item(dialog, id));
  return e ? to_cp1252(e->text()) : std::string();
}
void set_field(QDialog* dialog, int32_t id, const std::string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(dialog_item(dialog, id))) e->setText(from_cp1252(text));
}
}  // namespace

// The limits are strict: 25.4 shows as 25, exactly 20 as 20.0, 0.5 as 0.50 and 0.05 as 0.0500.
// From 0.002 down, six decimals are shown.
std::string format_text_height(double size) {
  const char* format = size > 20    ? "%.0lf"
                       : size > 2   ? "%.1lf"
                       : size > 0.2 ? "%.2lf"
                       : size > 0.002 ? "%.4lf"
                                      : "%lf";
  // The largest double has 309 digits before the point, so any finite height fits.
  char text[400];
  std::snprintf(text, sizeof text, format, size);
  return text;
}

void edit_text_dialog_proc(QDialog* dialog, EditTextState& state) {
  dialog->setWindowTitle(QString::fromLatin1(res_text(5590)));
  dlg_set_text(dialog, kSizeLabel, res_text(5591));
  dlg_set_text(dialog, kTextLabel, res_text(5592));
  dlg_set_text(dialog, kFactorLabel, res_text(5593));
  if (auto* text = qobject_cast<QLineEdit*>(dialog_item(dialog, kEditText))) text->setMaxLength(int(kMaxText));
  set_field(dialog, kEditText, state.text);
  set_field(dialog, kSize, format_text_height(state.size));
  char factor[400];
  std::snprintf(factor, sizeof factor, "%.2lf", state.factor);
  set_field(dialog, kFactor, factor);
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(dialog, 1))) {
    // The handler keeps a reference to state and runs after this function has returned, so the
    // caller's state must live as long as the dialog can be clicked.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &state] {
      std::string text = field(dialog, kEditText);
      // The limit applies to the text as typed, before its codes are decoded.
      if (text.size() > kMaxText) text.resize(kMaxText);
      decode_percent_specials(text);
      decode_percent_numbers(text);
      state.text = text;
      double v = 0;
      // With an old height of 2.5, values between 0.025 and 250 are accepted. Anything else keeps
      // the old height without a message, and the dialog still closes with 1.
      if (std::sscanf(field(dialog, kSize).c_str(), "%lf", &v) == 1 && v > 1e-6 && v > 0.01 * state.size &&
          v < 100 * state.size)
        state.size = v;
      // Testing the magnitude lets negative factors through: -1 is accepted, while 0.25 and 5
      // themselves are not.
      if (std::sscanf(field(dialog, kFactor).c_str(), "%lf", &v) == 1 && std::fabs(v) > 0.25 && std::fabs(v) < 5)
        state.factor = v;
      dialog->done(1);
    });
  }
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(dialog, 2)))
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(0); });
}
