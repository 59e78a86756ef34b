#pragma once
// Test fixture of the mark-up edit files as the program saves and reads them:
// a real document environment in a temporary folder, message boxes recorded
// and answered Cancel, menu commands run as the main loop runs them, and the
// edits folders forgotten afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "database/layer_table.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "markup/edits_folders.h"
#include "platform/message_box.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

// The menu command run as the main loop runs it: its path made current, the
// menu id skipped, then the group dispatcher.
inline void run_menu_as_main_loop(int32_t id) {
  menu_id_to_path(id);
  FrameEvent e;
  ASSERT_TRUE(take_frame_event(e));
  if (e.has_path) restore_menu_path(e.path);
  next_menu_path_code();
  dispatch_menu_command(next_menu_path_code);
  clear_frame_events();
}

constexpr int32_t kSaveMarkupEditsMenuId = 104;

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

  static void run_menu_id(int32_t id) { run_menu_as_main_loop(id); }

  // File > Save Markup Edits from the menu, which must write the edit file,
  // then every drawing closed.
  static void save_edits_and_close(const std::string& edits) {
    ASSERT_NO_FATAL_FAILURE(run_menu_as_main_loop(kSaveMarkupEditsMenuId));
    ASSERT_TRUE(std::filesystem::exists(edits)) << edits;
    int32_t all = -1, one = 1;
    close_drawing(all, one);
  }

  // The drawing opened again (its edit file merged by itself); layer is the
  // mark-up layer it has then.
  static void reopen(const std::string& drawing, int32_t& layer) {
    ASSERT_EQ(open_document_file(drawing), 0);
    layer = IDX_MU_LAYER();
    ASSERT_GT(layer, 0);
  }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};
