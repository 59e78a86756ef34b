// The administrator's lock on what the users of a workstation may do: the
// permission keys of section "Run" of the user ini, the checks that the
// guarded commands and the menu states ask, and the password-protected
// Administrator Settings that set printing and saving.
//
// The password is a setting, "AdminPassword" of section "Run" of the main
// ini (default "PLUME"), compared without regard to case.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "display/upcalls.h"
#include "documents/frame_queries.h"
#include "documents/permissions.h"
#include "documents/upcalls.h"
#include "dwgread/upcalls.h"
#include "platform/message_box.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"

namespace {

constexpr int32_t kFileOpenLocked = 3163, kPrintLocked = 3227, kShadedLocked = 3228;
constexpr int32_t kPasswordDialog = 5830, kPasswordEdit = 331, kPasswordLabel = 5831;
constexpr int32_t kAdminDialog = 5900, kPrintBox = 5901, kSaveBox = 5902, kPermissionsLabel = 5903,
                  kAllUsersBox = 5904;
constexpr int32_t kChangedCaption = 1506, kChangedText = 1507;
constexpr int32_t kMostPasswordChars = 255;

// The last values the print check read.
int32_t g_print = 2, g_shaded_print = 0, g_new_print = 0;
// 1 when the user chose to quit after changing the permissions.
int32_t g_quit_pending = 0;

int32_t read_run_key(const char* key, int32_t def) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int(key, def);
}

// A refusal: the text on the status line with a beep and, for the print,
// save and shaded refusals, the engine's message of count texts from id.
void refuse(int32_t id, int32_t engine_texts) {
  show_status_text(res_text(id));
  QApplication::beep();
  if (engine_texts == 0) return;
  int32_t count = engine_texts, first = id, bell = 1;
  C_MSG(count, first, bell);
}

void set_caption_and_label(QDialog* dialog, int32_t caption, std::initializer_list<int32_t> labels) {
  dialog->setWindowTitle(QString::fromLatin1(res_text(caption)));
  for (int32_t id : labels)
    if (dialog_item(dialog, id)) dlg_set_text(dialog, id, res_text(id));
  dlg_set_button_texts(dialog, 1, 1, 0);
}

void on_click(QDialog* dialog, int32_t id, const std::function<void()>& action) {
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(dialog, id)))
    QObject::connect(b, &QAbstractButton::clicked, dialog, action);
}

}  // namespace

std::string admin_password() {
  std::string password = profile_read(main_ini_path(), "Run", "AdminPassword").value_or("PLUME");
  return password.empty() ? "PLUME" : password;
}

int32_t check_file_open_permission(int32_t show) {
  if (read_run_key("FileOpen", 1) != 0) return 0;
  if (show) refuse(kFileOpenLocked, 0);
  return 1;
}

int32_t check_print_permission(int32_t show) {
  g_shaded_print = read_run_key("ShadedPrint", 0);
  g_print = read_run_key("Print", 2);
  if (g_print != 0) {
    g_new_print = read_run_key("NewPrint", g_new_print);
    return 0;
  }
  if (show) refuse(kPrintLocked, 1);
  return 1;
}

int32_t new_print_setting() { return g_new_print; }
int32_t shaded_print_allowed() { return g_shaded_print != 0 ? 1 : 0; }

int32_t refuse_shaded_print() {
  if (shaded_print_allowed() || inq_cur_hist_shaded() == 0) return 0;
  refuse(kShadedLocked, 2);
  return 1;
}

void write_file_save_permission(int32_t flag) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  ini_write_int("FileSave", flag);
}

void write_print_permission(int32_t flag) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  ini_write_int("Print", 2 * flag);
}

int32_t admin_password_dialog(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kPasswordDialog, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  set_caption_and_label(d, kPasswordDialog, {kPasswordLabel});
  if (auto* edit = qobject_cast<QLineEdit*>(dialog_item(d, kPasswordEdit))) edit->setMaxLength(kMostPasswordChars);
  // A wrong password leaves the dialog open as it is, without a word.
  on_click(d, 1, [d] {
    const QString typed = QString::fromStdString(dlg_get_text(d, kPasswordEdit));
    if (typed.compare(QString::fromStdString(admin_password()), Qt::CaseInsensitive) == 0) d->done(1);
  });
  on_click(d, 2, [d] { d->done(2); });
  return dialog->exec() == 1 ? 1 : 2;
}

int32_t permission_quit_pending() { return g_quit_pending; }

int32_t take_permission_quit() {
  const int32_t pending = g_quit_pending;
  g_quit_pending = 0;
  return pending;
}

int32_t admin_settings_dialog(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kAdminDialog, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  set_caption_and_label(d, kAdminDialog, {kPrintBox, kSaveBox, kPermissionsLabel, kAllUsersBox});
  dlg_hide(d, kAllUsersBox);
  auto* print = qobject_cast<QCheckBox*>(dialog_item(d, kPrintBox));
  auto* save = qobject_cast<QCheckBox*>(dialog_item(d, kSaveBox));
  if (!print || !save) return 2;
  const bool print_before = check_print_permission(0) == 0;
  const bool save_before = is_save_locked(0) == 0;
  print->setChecked(print_before);
  save->setChecked(save_before);
  on_click(d, 1, [=] {
    if (print->isChecked() != print_before || save->isChecked() != save_before) {
      write_file_save_permission(save->isChecked() ? 1 : 0);
      write_print_permission(print->isChecked() ? 1 : 0);
      const int32_t answer = msg_box(owner, res_text(kChangedText), res_text(kChangedCaption),
                                     kMbOkCancel | kMbIconInformation);
      // OK quits through the normal shut-down, which asks about unsaved
      // mark-ups, once the settings dialogs are closed.
      if (answer == kIdOk) g_quit_pending = 1;
    }
    d->done(1);
  });
  on_click(d, 2, [d] { d->done(2); });
  return dialog->exec() == 1 ? 1 : 2;
}
