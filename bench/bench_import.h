#pragma once
// Set-up shared by the benchmarks that read generated DXF files through the
// whole import (XJRDXF): a temporary work and program folder with the reader's
// settings file, silenced message boxes, an empty database and the read
// itself as the open dispatcher starts it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "database/clear_database.h"
#include "database/testing/empty_database.h"
#include "documents/open_file_name.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "graphics/input_events.h"
#include "import/import_driver.h"
#include "platform/message_box.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
// Last: Qt defines a word engine headers use as a name.
#include "bench/bench_view.h"
#include "testing/test_paths.h"

class ImportBench {
 public:
  explicit ImportBench(const std::string& name)
      : root_((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string()) {
    open_bench_view(800, 600);
    std::filesystem::create_directories(root_ + "/work");
    std::filesystem::create_directories(root_ + "/program");
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", root_ + "/program/dxf6.ini",
                               std::filesystem::copy_options::overwrite_existing);
    old_work_ = get_workfile_dir();
    old_program_ = get_program_dir();
    set_work_dir(root_ + "/work");
    set_app_dir(root_ + "/program");
    reset_reader_settings();
    old_hook_ = set_message_box_hook(silent_box);
    start_empty_database();
    flush_input_rings(kRingSize);
    // The draw-order scratch file of each read goes into the work folder.
    put_cstring(1, (root_ + "/work/").c_str());
    SET_LOCK_CHECK_PATH();
    // The engine's work folder, where each read makes its block-file folder.
    const std::string work = root_ + "/work/";
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
  }
  ~ImportBench() {
    end_kit_session();
    set_message_box_hook(old_hook_);
    end_empty_database();
    reset_reader_settings();
    set_work_dir(old_work_);
    set_app_dir(old_program_);
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    std::filesystem::remove_all(root_);
  }
  ImportBench(const ImportBench&) = delete;
  ImportBench& operator=(const ImportBench&) = delete;

  // The folder the generated files go into.
  const std::string& root() const { return root_; }

  // Reads the file into the database; the error of XJRDXF.
  static int32_t read(const std::string& path) {
    set_open_file_name(path);
    put_cstring(1, path.c_str());
    int32_t status = 0, options = 0x30, error = 0;
    XJRDXF(status, options, error);
    return error;
  }

  // The timed loop of reads of a file of state.range(0) items: a read that
  // fails, or whose result check() finds wrong (its text), ends the run.
  template <typename Check>
  static void time_reads(benchmark::State& state, const std::string& path, Check check) {
    for (auto _ : state) {
      const int32_t error = read(path);
      const std::string wrong = error != 0 ? "error " + std::to_string(error) : check();
      if (!wrong.empty()) {
        state.SkipWithError(("the read failed: " + wrong).c_str());
        break;
      }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }

 private:
  static int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }
  std::string root_, old_work_, old_program_;
  MessageBoxHook old_hook_ = nullptr;
};
