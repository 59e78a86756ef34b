// The small dialogs through which the engine asks for a point (5840) or a
// value within bounds (5820). Both open at the view's bottom-right corner and
// keep themselves open, with a beep and a status line, until the typed text
// is acceptable or the user cancels.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "documents/layout_selection.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/text_edit.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"

namespace {

// Each public function creates its dialog, shows the caller's current value in the field and hands
// run_entry a check for the typed text. The check parses into a local copy and answers whether the
// dialog may close; a refusal leaves it open for another try. The caller's values are written only
// after an accepted OK, so cancelling, or a dialog that cannot be created, leaves them as they
// were and sets cancel to 1.
constexpr int32_t kField = 331, kPointLabel = 5841, kValuePrompt = 5821;
constexpr int32_t kEnterCaption = 2591, kCoordinatesLabel = 2776, kBadCoordinates = 3356, kOutOfRange = 1261;

// Formats with the given format and trims the zeros: 1.5 prints as 1.500000 and is shown as 1.5.
// The buffer holds the longest finite double in %lf form, which has over 300 digits.
std::string short_number(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  std::string s = text;
  strip_zeros(s);
  return s;
}

// Runs the dialog; accept reads the field and answers whether it may close.
bool run_entry(QDialog* dialog, const std::function<bool(const std::string&)>& accept) {
  dialog->setWindowTitle(QString::fromLatin1(res_text(kEnterCaption)));
  auto* field = qobject_cast<QLineEdit*>(dialog_item(dialog, kField));
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(dialog, 1)))
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, field, accept] {
      // Only an accepted text ends the dialog with 1, the result run_entry tests for.
      if (accept(dlg_get_text(dialog, kField))) dialog->done(1);
      else if (field) field->setFocus();
    });
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(dialog, 2)))
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(0); });
  if (field) {
    // With everything selected, the first key typed replaces the shown value.
    field->selectAll();
    field->setFocus();
  }
  place_dialog_corner(dialog);
  return dialog->exec() == 1;
}

}  // namespace

void enter_point_dialog(double& x, double& y, double& z, int32_t& cancel) {
  std::unique_ptr<QDialog> dialog(create_dialog(5840, frame_window()));
  if (!dialog) {
    cancel = 1;
    return;
  }
  QDialog* d = dialog.get();
  dlg_set_text(d, kPointLabel, res_text(kCoordinatesLabel));
  dlg_set_text(d, kField, short_number("%lf", x) + "," + short_number("%lf", y) + "," + short_number("%lf", z));
  // Starts from the caller's point so that two typed values keep the old z: "3,4" with z at 7.25
  // gives 3, 4, 7.25.
  double typed[3] = {x, y, z};
  const bool ok = run_entry(d, [d, &typed](const std::string& text) {
    double a = 0, b = 0, c = 0;
    const int read = std::sscanf(text.c_str(), "%lf,%lf,%lf", &a, &b, &c);
    // sscanf returns how many numbers it read, so "3" is refused. It also reads "nan" and "inf",
    // hence the finite tests; c is tested only when a third number was read.
    if (read < 2 || !std::isfinite(a) || !std::isfinite(b) || (read == 3 && !std::isfinite(c))) {
      dlg_status_beep(d, res_text(kBadCoordinates));
      return false;
    }
    typed[0] = a;
    typed[1] = b;
    if (read == 3) typed[2] = c;
    return true;
  });
  cancel = ok ? 0 : 1;
  if (!ok) return;
  x = typed[0];
  y = typed[1];
  z = typed[2];
}

void enter_value_dialog(int32_t& prompt, double& value, double& lower, double& upper, int32_t& cancel) {
  std::unique_ptr<QDialog> dialog(create_dialog(5820, frame_window()));
  if (!dialog) {
    cancel = 1;
    return;
  }
  QDialog* d = dialog.get();
  dlg_set_text(d, kValuePrompt, res_text(prompt));
  char shown[400];
  std::snprintf(shown, sizeof shown, "%lf", value);
  dlg_set_text(d, kField, shown);
  double typed = value;
  const double low = lower, high = upper;
  const bool ok = run_entry(d, [d, &typed, low, high](const std::string& text) {
    double v = 0;
    // Both bounds are allowed. A NaN fails every comparison and so is refused without a test of
    // its own.
    if (std::sscanf(text.c_str(), "%lf", &v) == 1 && low <= v && v <= high) {
      typed = v;
      return true;
    }
    char status[512];
    // snprintf cuts an overlong line to the buffer instead of running past it.
    std::snprintf(status, sizeof status, "%s  ( %lf - %lf )", res_text(kOutOfRange), low, high);
    dlg_status_beep(d, status);
    return false;
  });
  cancel = ok ? 0 : 1;
  if (ok) value = typed;
}
