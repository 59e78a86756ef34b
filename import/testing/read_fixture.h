#pragma once
// Test fixture of the import that reads whole drawings: the reader's fixture
// (fresh work and program folders, the reader's settings back to their
// start) with the reader's dxf6.ini beside the program, error boxes shown,
// the import state reset, the database empty, the engine's work folder set
// and message boxes recorded;
// read_text() runs XJRDXF as the open dispatcher does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/testing/empty_database.h"
#include "dwgread/testing/reader_fixture.h"
#include "graphics/input_events.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "platform/message_box.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/testing/qt_app.h"
#include "runtime/upcalls.h"
#include "testing/test_paths.h"

class ImportReadTest : public ReaderTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    // The reader's settings file ships beside the program.
    std::filesystem::create_directories(tmp_.file("program"));
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"));
    ReaderTest::SetUp();
    app_fakes.no_error_boxes = 0;
    read_boxes().clear();
    kept_hook_ = set_message_box_hook(record_read_box);
    DXF = DxfBlock{};
    // No external reference is being read: a case that read one leaves its
    // state, which would put the block files into the references' folder.
    DXFXREFS = DxfXrefsBlock{};
    // The database as the program's start leaves it: the read builds into it.
    start_empty_database();
    flush_input_rings(kRingSize);
    // The draw-order scratch file of each read goes into the work folder.
    put_cstring(1, (tmp_.file("work") + "/").c_str());
    SET_LOCK_CHECK_PATH();
    // The engine's work folder, as the program's start passes it: the read's
    // block-file folders are made in it.
    const std::string work = tmp_.file("work") + "/";
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
  }
  void TearDown() override {
    close_channel(5, 1);
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    put_cstring(1, "");
    SET_LOCK_CHECK_PATH();
    set_message_box_hook(kept_hook_);
    ReaderTest::TearDown();
    end_empty_database();
  }

  // Writes the text as a file of that name in the test's folder and reads
  // it into the database; the error of XJRDXF.
  int32_t read_text(const std::string& name, const std::string& text) {
    put_cstring(1, tmp_.write(name, text).c_str());
    int32_t status = 0, options = 0x30, error = 0;
    XJRDXF(status, options, error);
    return error;
  }

  // The message boxes shown since the set-up (answered OK).
  static std::vector<MessageBoxRequest>& read_boxes() {
    static std::vector<MessageBoxRequest> list;
    return list;
  }

 private:
  static int32_t record_read_box(const MessageBoxRequest& request) {
    read_boxes().push_back(request);
    return kIdOk;
  }
  MessageBoxHook kept_hook_ = nullptr;
};
