// The Explode Individual Blocks dialog, driven headless: what it shows, what
// OK gives back and remembers, and that Cancel changes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "display/upcalls.h"
#include "documents/fakes/markup_fakes.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Drives the real dialog function without a user: run installs a callback for the moment the
// dialog appears, the callback records the texts and boxes, and then the test's own action clicks
// controls by their item numbers until the dialog ends. The results come back through the dialog's
// return value, its two in-out arguments and g_written_explode_all. SetUp points the user ini at a
// temporary file and resets that global, so that each test starts with nothing remembered.
class ExplodeDialog : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    g_written_explode_all = -1;
  }
  void TearDown() override { set_user_ini_path(""); }

  struct Shown {
    QString caption, all_text, viewports_text;
    bool all = false, viewports = false;
  };
  // Runs the dialog; act gets it while it is shown and ends it.
  static int32_t run(int32_t& all, int32_t& viewports, Shown& shown, std::function<void(QDialog*)> act) {
    // The callback has to be in place before explode_blocks_dialog is called, because that call
    // does not return until the dialog has ended.
    when_modal_shown([&shown, act](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      auto* a = qobject_cast<QCheckBox*>(dialog_item(d, 602));
      auto* v = qobject_cast<QCheckBox*>(dialog_item(d, 603));
      ASSERT_TRUE(a && v);
      // The state is copied before act runs, so shown holds what the dialog opened with and not
      // the effect of the clicks.
      shown = {d->windowTitle(), a->text(), v->text(), a->isChecked(), v->isChecked()};
      act(d);
    });
    return explode_blocks_dialog(all, viewports);
  }
  static void click(QDialog* d, int32_t id) {
    // The cast is to the common button base, so one helper serves both the check boxes 602 and 603
    // and the push buttons 1 and 2.
    auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id));
    ASSERT_NE(b, nullptr);
    b->click();
  }
  TempDir tmp_;
};

TEST_F(ExplodeDialog, ShowsTheRememberedChoiceAndOkGivesAndRemembersTheBoxes) {
  // Nothing remembered: explode all starts clear.
  int32_t all = -1, viewports = -1;
  Shown shown;
  EXPECT_EQ(run(all, viewports, shown, [](QDialog* d) {
              click(d, 602);
              click(d, 603);
              click(d, 1);
            }),
            1);
  EXPECT_EQ(shown.caption, "Explode Individual Blocks");
  EXPECT_EQ(shown.all_text, "Recursively explode all blocks in the drawing");
  EXPECT_EQ(shown.viewports_text, "Explode Viewports");
  EXPECT_FALSE(shown.all);
  EXPECT_FALSE(shown.viewports);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(viewports, 1);
  EXPECT_EQ(g_written_explode_all, 1);

  // Remembered "ExplodeAll" = 1 ticks the first box; the viewports box
  // always starts clear. OK as shown.
  ASSERT_TRUE(profile_write(user_ini_path(), "Prefs", "ExplodeAll", "1"));
  // Back to -1, or the 1 left by the first run would satisfy the last check even if this run wrote
  // nothing.
  g_written_explode_all = -1;
  EXPECT_EQ(run(all, viewports, shown, [](QDialog* d) { click(d, 1); }), 1);
  EXPECT_TRUE(shown.all);
  EXPECT_FALSE(shown.viewports);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(viewports, 0);
  EXPECT_EQ(g_written_explode_all, 1);
}

TEST_F(ExplodeDialog, CancelLeavesTheChoicesAndThePreference) {
  ASSERT_TRUE(profile_write(user_ini_path(), "Prefs", "ExplodeAll", "1"));
  // 7 and 8 are values that no check box yields, so finding them afterwards shows that neither
  // argument was assigned.
  int32_t all = 7, viewports = 8;
  Shown shown;
  EXPECT_EQ(run(all, viewports, shown, [](QDialog* d) {
              click(d, 602);
              click(d, 2);
            }),
            0);
  EXPECT_EQ(all, 7);
  EXPECT_EQ(viewports, 8);
  EXPECT_EQ(g_written_explode_all, -1);
}

}  // namespace
