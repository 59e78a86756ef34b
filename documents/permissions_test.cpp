// The administrator's lock: the permission checks as the user ini sets them,
// the password dialog and the Administrator Settings, driven headless.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "documents/fakes/app_fakes.h"
#include "documents/frame_queries.h"
#include "documents/menu_commands.h"
#include "documents/permissions.h"
#include "documents/session_list.h"
#include "documents/testing/dialog_test.h"
#include "dwgread/fakes/reader_fakes.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

// Points both ini files at a temporary folder, so that the checks read just the keys a test has
// written, and empties the fakes that record status texts and quits.
class Permissions : public DialogTest {
 protected:
  void SetUp() override {
    // Qt needs its application object before a widget is made, so this comes ahead of anything
    // that could open a dialog.
    ensure_qt_app();
    set_main_ini_path(tmp_.file("vistrane.ini"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    reader_fakes.status_texts.clear();
    documents_app_fakes.quits = 0;
    no_error_msgs_flag() = 1;  // the engine's messages pop up nothing
  }
  void TearDown() override {
    set_main_ini_path("");
    set_user_ini_path("");
    session_list.hist_count = session_list.hist_current = 0;
    no_error_msgs_flag() = 0;
    // Takes a quit that a test left pending, so that it cannot leak into the next one.
    take_permission_quit();
  }
  // A null value stands for a missing key. The assertion ends just this helper when it fails; the
  // calling test runs on.
  void run_key(const char* key, const char* value) { ASSERT_TRUE(profile_write(tmp_.file("vtuser.ini"), "Run", key, value)); }
  // The text "(none)" tells a key that was never written from one written as 0.
  std::string written(const char* key) { return profile_read(tmp_.file("vtuser.ini"), "Run", key).value_or("(none)"); }
  static std::string last_status() {
    return reader_fakes.status_texts.empty() ? "" : reader_fakes.status_texts.back();
  }
  TempDir tmp_;
};

TEST_F(Permissions, OpeningIsRefusedOnlyWhenFileOpenIsZero) {
  // No key has been written yet, so the default of 1 applies and opening is allowed.
  EXPECT_EQ(check_file_open_permission(1), 0);
  run_key("FileOpen", "0");
  EXPECT_EQ(check_file_open_permission(0), 1);
  EXPECT_TRUE(reader_fakes.status_texts.empty()) << "the silent check shows nothing";
  EXPECT_EQ(check_file_open_permission(1), 1);
  EXPECT_EQ(last_status(), "File Open not available.");
}

// File > Open (and Recover) locked: the refusal on the status line, and the
// Open dialog does not come up.
TEST_F(Permissions, ALockedFileOpenRefusesInsteadOfShowingTheOpenDialog) {
  run_key("FileOpen", "0");
  ScopedTraceCapture trace;
  file_open_command(0);
  file_open_command(2);
  // The trace must not name the command, which shows that it turned back at the permission check;
  // both calls leave their refusal on the status line.
  EXPECT_EQ(trace.take().find("file_open_command"), std::string::npos);
  EXPECT_EQ(reader_fakes.status_texts, (std::vector<std::string>{"File Open not available.", "File Open not available."}));
}

TEST_F(Permissions, PrintingIsRefusedOnlyByZeroAndReadsTheShadedAndNewPrintKeys) {
  const struct {
    const char* print;  // nullptr: no key
    int32_t locked;
  } cases[] = {{nullptr, 0}, {"2", 0}, {"5", 0}, {"1", 0}, {"0", 1}};
  for (const auto& c : cases) {
    run_key("Print", c.print);
    EXPECT_EQ(check_print_permission(0), c.locked) << (c.print ? c.print : "none");
  }
  // The last case left "Print" at 0, so this call is refused, now with its text shown.
  EXPECT_EQ(check_print_permission(1), 1);
  EXPECT_EQ(last_status(), "Printing not available.");
  // Printing has to be allowed again first: the check reads "NewPrint" only when "Print" is not 0,
  // and otherwise keeps the earlier value.
  run_key("Print", "2");
  run_key("NewPrint", "1");
  EXPECT_EQ(check_print_permission(0), 0);
  EXPECT_EQ(new_print_setting(), 1);
}

TEST_F(Permissions, AShadedDrawingIsRefusedUnlessShadedPrintAllowsIt) {
  // The entry's flags are stored under its slot number, so slot 3 is marked shaded here and made
  // the current entry below.
  ASSERT_TRUE(profile_write(tmp_.file("vtuser.ini"), "SettingsHist", "3", std::to_string(kEntryShaded).c_str()));
  session_list.hist_count = session_list.hist_current = 1;
  session_list.hist_slot[1] = 3;
  check_print_permission(0);  // no "ShadedPrint": 0
  EXPECT_EQ(refuse_shaded_print(), 1);
  EXPECT_EQ(last_status(), "Print / Save not available for Shaded image.");
  run_key("ShadedPrint", "1");
  // The refusal goes by the value that the last print check read, not by the ini itself, so each
  // change of the key needs a new check before it counts.
  check_print_permission(0);
  reader_fakes.status_texts.clear();
  EXPECT_EQ(refuse_shaded_print(), 0);
  EXPECT_TRUE(reader_fakes.status_texts.empty());
  // A drawing that is not shaded is never refused.
  run_key("ShadedPrint", "0");
  check_print_permission(0);
  // Slot 4 has no stored flags, so the current drawing is no longer shaded although the key still
  // forbids shaded prints.
  session_list.hist_slot[1] = 4;
  EXPECT_EQ(refuse_shaded_print(), 0);
}

TEST_F(Permissions, ThePasswordIsAcceptedInAnyCaseAndAWrongOneLeavesTheDialogSilent) {
  for (const char* typed : {"PLUME", "plume", "PlUmE"}) {
    // The first function runs the dialog until it closes; the second acts as the user while it is
    // open. Button 1 is OK and button 2 is Cancel.
    EXPECT_EQ(run([] { return admin_password_dialog(nullptr); },
                  [typed](QDialog* d) {
                    EXPECT_EQ(d->windowTitle(), "Enter Administrator Password");
                    qobject_cast<QLineEdit*>(dialog_item(d, 331))->setText(typed);
                    click(d, 1);
                  }),
              1)
        << typed;
  }
  ScopedBoxRecorder boxes;
  bool stayed = false;
  EXPECT_EQ(run([] { return admin_password_dialog(nullptr); },
                [&stayed](QDialog* d) {
                  auto* edit = qobject_cast<QLineEdit*>(dialog_item(d, 331));
                  // Starts with the right password but is one letter longer, so a comparison of
                  // the beginning alone would accept it.
                  edit->setText("plumes");
                  click(d, 1);
                  // Noted before Cancel is pressed, since the dialog is gone once the call
                  // returns. The typed text must also still be there.
                  stayed = d->isVisible() && edit->text() == "plumes";
                  click(d, 2);
                }),
            2);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(boxes.requests().empty());
  EXPECT_TRUE(reader_fakes.status_texts.empty());
  // The password is a setting of the main ini.
  ASSERT_TRUE(profile_write(tmp_.file("vistrane.ini"), "Run", "AdminPassword", "Secret"));
  EXPECT_EQ(run([] { return admin_password_dialog(nullptr); },
                [](QDialog* d) {
                  // A password set in the ini is compared without regard to case as well, just
                  // like the default.
                  qobject_cast<QLineEdit*>(dialog_item(d, 331))->setText("SECRET");
                  click(d, 1);
                }),
            1);
}

TEST_F(Permissions, AdministratorSettingsWriteOnlyAChangeAndAskBeforeQuitting) {
  ScopedBoxRecorder boxes;
  // OK without a change writes nothing and asks nothing.
  bool print_ticked = false, save_ticked = false, all_users_hidden = false;
  EXPECT_EQ(run([] { return admin_settings_dialog(nullptr); },
                [&](QDialog* d) {
                  // The boxes are read inside the callback because the dialog is destroyed before
                  // the call returns. Without a "Print" key the default of 2 ticks the print box.
                  print_ticked = qobject_cast<QCheckBox*>(dialog_item(d, 5901))->isChecked();
                  save_ticked = qobject_cast<QCheckBox*>(dialog_item(d, 5902))->isChecked();
                  all_users_hidden = dialog_item(d, 5904)->isHidden();
                  click(d, 1);
                }),
            1);
  EXPECT_TRUE(print_ticked);
  EXPECT_TRUE(save_ticked);
  EXPECT_TRUE(all_users_hidden);
  EXPECT_EQ(written("Print"), "(none)");
  EXPECT_EQ(written("FileSave"), "(none)");
  EXPECT_TRUE(boxes.requests().empty());

  // Print unticked: "Print" 0 (and "FileSave" as the box shows), then the
  // question; Cancel leaves the program running.
  boxes.answer() = kIdCancel;
  EXPECT_EQ(run([] { return admin_settings_dialog(nullptr); },
                [](QDialog* d) {
                  click(d, 5901);
                  click(d, 1);
                }),
            1);
  EXPECT_EQ(written("Print"), "0");
  // Any change writes both keys, so "FileSave" appears although its box was not touched.
  EXPECT_EQ(written("FileSave"), "1");
  ASSERT_EQ(boxes.requests().size(), 1u);
  EXPECT_EQ(boxes.requests()[0].caption, "User Permissions Changed");
  // The message box was answered with Cancel: the new permissions are kept, but no quit is left
  // waiting.
  EXPECT_EQ(take_permission_quit(), 0);

  // Ticked again: "Print" 2; OK in the question quits (once the dialogs
  // are closed) through the normal shut-down.
  boxes.answer() = kIdOk;
  EXPECT_EQ(run([] { return admin_settings_dialog(nullptr); },
                [](QDialog* d) {
                  // The dialog reads the ini each time it opens, so the 0 written before shows as
                  // an empty box.
                  EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog_item(d, 5901))->isChecked());
                  click(d, 5901);
                  click(d, 1);
                }),
            1);
  // A ticked box is stored as twice the flag, so 1 becomes 2.
  EXPECT_EQ(written("Print"), "2");
  EXPECT_EQ(take_permission_quit(), 1);
  // Taking the quit clears it, so a second caller gets 0 and the program is asked to quit once.
  EXPECT_EQ(take_permission_quit(), 0);

  // Cancel writes nothing.
  EXPECT_EQ(run([] { return admin_settings_dialog(nullptr); },
                [](QDialog* d) {
                  // Both boxes are changed before Cancel, so a write on either path would alter
                  // one of the values checked below.
                  click(d, 5901);
                  click(d, 5902);
                  click(d, 2);
                }),
            2);
  EXPECT_EQ(written("Print"), "2");
  EXPECT_EQ(written("FileSave"), "1");
}

}  // namespace
