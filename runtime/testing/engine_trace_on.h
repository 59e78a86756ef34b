#pragma once
// Test helper: the engine trace switched on into a temporary work folder while
// alive; lines() returns what the engine wrote after the file's two first lines.
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/engine_trace.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

class EngineTraceOn {
 public:
  EngineTraceOn() {
    std::string folder = dir_.path() + "/";
    XJPAWD.work_dir.assign(folder);
    XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
    set_main_ini_path(dir_.file("vistrane.ini"));
    dir_.write("vistrane.ini", "[miscellaneous]\nftrace=1\n");
    INIT_TRACE();
  }
  ~EngineTraceOn() {
    close_engine_trace();
    TRACE.i_trace = 0;
    XJPAWD.work_dir_len = 0;
    set_main_ini_path("");
  }
  EngineTraceOn(const EngineTraceOn&) = delete;
  EngineTraceOn& operator=(const EngineTraceOn&) = delete;

  std::string lines() {
    close_engine_trace();
    std::string all = dir_.read("ftrace");
    size_t second = all.find('\n', all.find('\n') + 1);
    return all.substr(second + 1);
  }

 private:
  TempDir dir_;
};
