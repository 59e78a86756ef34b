#pragma once
// Test fixture of the mark-up edit files as the program saves and reads them:
// a real document environment in a temporary folder, message boxes recorded
// and answered Cancel, menu commands run as the main loop runs them, and the
// edits folders forgotten afterwards.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "markup/edits_folders.h"
#include "platform/message_box.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

class MarkupEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    edits_folders = EditsFolderList{};
    ScopedBoxRecorder::answer() = kIdCancel;
  }
  void TearDown() override {
    edits_folders = EditsFolderList{};
    env_.tear_down();
  }

  // The menu command run as the main loop runs it: its path made current,
  // the menu id skipped, then the group dispatcher.
  static void run_menu_id(int32_t id) {
    menu_id_to_path(id);
    FrameEvent e;
    ASSERT_TRUE(take_frame_event(e));
    if (e.has_path) restore_menu_path(e.path);
    next_menu_path_code();
    dispatch_menu_command(next_menu_path_code);
    clear_frame_events();
  }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};
