#pragma once
// Test fixture of the session list: a work folder and settings files of a
// temporary folder, an empty database and session list, message boxes
// recorded (answered with ScopedBoxRecorder::answer()), and entries added as
// the opener adds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/testing/empty_database.h"
#include "documents/fakes/app_fakes.h"
#include "documents/session_list.h"
#include "dwgread/layouts.h"
#include "files/drawing_file_state.h"
#include "files/drawing_stream.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    std::filesystem::create_directories(tmp_.file("work"));
    old_work_ = get_workfile_dir();
    set_work_dir(tmp_.file("work"));
    // A clear opens the draw-order scratch file in the lock-check folder.
    old_lock_ = engine_folder(XJPAWD.lock_dir, XJPAWD.lock_dir_len);
    set_lock_folder(tmp_.file("work") + "/");
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    start_empty_database();
    UFINIT();
    // The viewer header goes with the drawing a case opened: a PDF or plot
    // opened before would otherwise show its pages in the next case's title.
    XJVWHD = XjVwhdBlock{};
    session_list = SessionList{};
    layout_table.clear();
    documents_app_fakes = DocumentsAppFakes{};
    g_fake_dialogs.calls.clear();
  }
  void TearDown() override {
    session_list = SessionList{};
    layout_table.clear();
    end_empty_database();
    set_user_ini_path("");
    set_main_ini_path("");
    set_work_dir(old_work_);
    set_lock_folder(old_lock_);
  }
  static void set_lock_folder(const std::string& folder) {
    XJPAWD.lock_dir.ref().assign(folder);
    XJPAWD.lock_dir_len = static_cast<int32_t>(folder.size());
  }

  // Adds an entry as the opener does, for a file of the test's folder.
  int32_t add(const std::string& name, int32_t member = 1, int32_t count = 1) {
    FixedText<260> path(tmp_.file(name));
    int32_t error = 0;
    ADD_TO_SESSION_HIST(path, member, count, error);
    return error;
  }
  // The lines of the engine's message dialogs shown so far.
  static std::string shown_messages() {
    std::string shown;
    for (const std::string& call : g_fake_dialogs.calls) shown += call + "\n";
    return shown;
  }

  TempDir tmp_;
  ScopedBoxRecorder boxes_;
  std::string old_work_, old_lock_;
};
