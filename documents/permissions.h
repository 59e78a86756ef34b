#pragma once
// The administrator's lock: what the users of a workstation may do, as keys of
// section "Run" of the user ini ("FileOpen", "FileSave", "Print",
// "ShadedPrint", "NewPrint", "Touchup", "Prefs"; 1 allowed, 0 locked), and the
// password-protected Administrator Settings that set printing and saving.
// The checks are declared with their callers' queries (frame_queries.h).
#include <cstdint>
#include <string>

class QWidget;

// The administrator password: "AdminPassword" of section "Run" of the main
// ini, "PLUME" when unset; compared without regard to case.
std::string admin_password();
// "NewPrint" as the last print check that allowed printing read it.
int32_t new_print_setting();
// Writes "FileSave" as flag; "Print" as 2 x flag (user ini, section "Run").
void write_file_save_permission(int32_t flag);
void write_print_permission(int32_t flag);
// The password dialog (5830): 1 when the password was given, 2 on Cancel.
int32_t admin_password_dialog(QWidget* owner);
// Administrator Settings (5900): 1 after OK, 2 after Cancel. A change of a
// box is written on OK and the user is asked whether to quit now.
int32_t admin_settings_dialog(QWidget* owner);
// 1 while a quit chosen after a permission change waits; take gives it once
// and forgets it.
int32_t permission_quit_pending();
// 1 (once) when the user chose to quit after a permission change; the
// caller quits once its dialogs are closed.
int32_t take_permission_quit();
