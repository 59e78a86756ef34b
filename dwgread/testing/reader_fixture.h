#pragma once
// Test fixture of the DWG/DXF reader: a fresh work and program folder, the
// reader's settings back to their start, message boxes turned into trace
// lines, and a small writer of ASCII DXF files.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "testing/test_paths.h"

// An ASCII DXF of the groups given as code, value, code, value, ...
inline std::string dxf_text(std::initializer_list<const char*> groups) {
  std::string out;
  for (const char* g : groups) {
    out += g;
    out += "\n";
  }
  return out;
}

inline std::string corpus_file(const std::string& name) { return std::string(VT_TESTDATA) + "/corpus/" + name; }

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_work_ = get_workfile_dir();
    old_program_ = get_program_dir();
    std::filesystem::create_directories(tmp_.file("work"));
    std::filesystem::create_directories(tmp_.file("program"));
    set_work_dir(tmp_.file("work"));
    set_app_dir(tmp_.file("program"));
    reset_reader_settings();
    end_kit_session();
    reader_fakes = ReaderFakes{};
    reset_app_fakes();
    app_fakes.no_error_boxes = 1;
  }
  void TearDown() override {
    end_kit_session();
    reset_reader_settings();
    reset_app_fakes();
    set_work_dir(old_work_);
    set_app_dir(old_program_);
  }
  // Opens a file as the reader drawing; the status of rwdg_open.
  int32_t open(const std::string& path) {
    put_cstring(1, path.c_str());
    int32_t status = 0;
    rwdg_open(status);
    return status;
  }
  // The set-up of a normal read (tolerance 1e-6).
  int32_t init(int32_t mode = 0, int32_t quiet = 0) {
    double tolerance = 0.000001;
    int32_t check = 0, ngas = 0, options = 0, bytes = 0, status = 0, explode = 0;
    init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
    return status;
  }

  TempDir tmp_;
  ScopedTraceCapture trace_;
  std::string old_work_, old_program_;
};
