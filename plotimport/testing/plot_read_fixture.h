#pragma once
// Test fixture of the plot reader: the reader's fixture (fresh work and
// program folders, the reader's settings at their start, dxf6.ini beside the
// program), settings files of the test's folder, an empty database and
// session list, message boxes recorded and the engine's message windows
// taken by the fake dialog toolkit; open() opens a plot file as the Open
// command does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "dwgread/layouts.h"
#include "dwgread/testing/reader_fixture.h"
#include "files/drawing_file_state.h"
#include "import/dxf_state.h"
#include "plotimport/plot_import.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/ini.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "testing/test_paths.h"

// The escape character that starts PJL and PCL sequences.
inline const std::string kEsc = "\x1b";

class PlotReadTest : public ReaderTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    std::filesystem::create_directories(tmp_.file("program"));
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"));
    ReaderTest::SetUp();
    app_fakes.no_error_boxes = 0;
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    DXF = DxfBlock{};
    start_empty_database();
    UFINIT();
    session_list = SessionList{};
    layout_table.clear();
    reset_fake_dialogs();
    const std::string work = tmp_.file("work") + "/";
    XJPAWD.lock_dir.ref().assign(work);
    XJPAWD.lock_dir_len = int32_t(work.size());
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
  }
  void TearDown() override {
    plot_file_close();
    session_list = SessionList{};
    layout_table.clear();
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    XJPAWD.lock_dir.assign("");
    XJPAWD.lock_dir_len = 0;
    end_empty_database();
    set_user_ini_path("");
    set_main_ini_path("");
    ReaderTest::TearDown();
  }

  // Writes the bytes as a plot file of the test's folder and opens it: the
  // status of open_document_file.
  int32_t open(const std::string& name, const std::string& bytes) {
    return open_document_file(tmp_.write("plots/" + name, bytes));
  }

  // The lines of the engine's message windows shown so far.
  static std::vector<std::string> message_window_texts() {
    std::vector<std::string> texts;
    for (const std::string& c : g_fake_dialogs.calls)
      if (c.rfind("static", 0) == 0) texts.push_back(c.substr(c.find('|') + 1, c.rfind('|') - c.find('|') - 1));
    return texts;
  }
  static int32_t lines() { return XJCONT.count[1]; }
  static int32_t curves() { return XJCONT.count[2]; }

  ScopedBoxRecorder boxes_;
};
