#pragma once
// Test fixture of the run-time dialog toolkit: a frame with its view window
// (off-screen), the toolkit fonts set up, everything freed afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/command_state.h"
#include "app/dialog_toolkit.h"
#include "app/frame_bars.h"
#include "app/frame_events.h"
#include "app/frame_windows.h"
#include "app/window_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    frame_placement = FramePlacement{};
    ASSERT_EQ(create_frame_window(), 1);
    ASSERT_EQ(create_toolbars(), 1);
  }
  void TearDown() override {
    rtdlg_shutdown();
    rtdlg_reset_events();
    destroy_frame_windows();
    clear_frame_events();
    command_state = CommandState{};
    set_user_ini_path("");
    set_main_ini_path("");
  }
  void fonts() { ASSERT_EQ(init_dialog_fonts(), 1); }
  // Every event in the ring, oldest first.
  static std::vector<DialogEvent> take_all() {
    std::vector<DialogEvent> events;
    while (!rtdlg_no_events()) {
      DialogEvent e;
      rtdlg_take_event(e);
      events.push_back(e);
    }
    return events;
  }
  static QWidget* dialog_widget(int32_t d) { return window_widget(rtdlg_window(d)); }
  // Shows the dialog and waits until its window is active (focus moves need it).
  static void show_active(int32_t d) {
    rtdlg_show(d, 1);
    QWidget* w = dialog_widget(d);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  TempDir tmp_;
};

// Runs action on the first window that ready returns, polled every 5 ms
// while the code under test waits in its own loop (a modal dialog's).
inline void when_ready(std::function<QWidget*()> ready, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, ready, action] {
    if (QWidget* w = ready()) {
      timer->stop();
      timer->deleteLater();
      action(w);
    }
  });
  timer->start();
}

// The button of the active run-time dialog with the widget id, once shown.
inline QWidget* active_button(int32_t widget) {
  DialogRecord* r = rtdlg_record(rtdlg_active());
  if (!r) return nullptr;
  for (const ButtonRecord& b : r->buttons)
    if (b.id == widget && b.window && b.window->isVisible()) return b.window;
  return nullptr;
}

inline bool operator==(const DialogEvent& a, const DialogEvent& b) {
  return a.widget == b.widget && a.value == b.value && a.extra == b.extra && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& os, const DialogEvent& e) {
  return os << "(" << e.widget << ", " << e.value << ", " << e.extra << ", " << e.y << ")";
}
