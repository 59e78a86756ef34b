#pragma once
// Test fixture of the mark-up export's back end: a fresh work and program
// folder (dxf6.ini goes into "program/"), the reader's and the export's
// settings at their start values, the output drawing idle, message boxes
// recorded, and a reading back of the file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dwgkit/file_save.h"
#include "dwgkit/kit.h"
#include "dwgread/reader_settings.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/output_drawing.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_work_ = get_workfile_dir();
    old_program_ = get_program_dir();
    std::filesystem::create_directories(tmp_.file("work"));
    std::filesystem::create_directories(tmp_.file("program"));
    set_work_dir(tmp_.file("work"));
    set_app_dir(tmp_.file("program"));
    reset_reader_settings();
    reset_export_settings();
    reset_app_fakes();
    wdxf_reset();
  }
  void TearDown() override {
    dwgkit::fail_file_write_at(0);
    wdxf_reset();
    reset_export_settings();
    reset_reader_settings();
    reset_app_fakes();
    set_work_dir(old_work_);
    set_app_dir(old_program_);
  }
  // The file read back through the kit, which must read it without a
  // warning; null when it cannot be read.
  std::unique_ptr<dwgkit::Drawing> read_back(const std::string& name) {
    dwgkit::LoadResult r = dwgkit::load(tmp_.file(name));
    EXPECT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    if (r.drawing) {
      EXPECT_TRUE(r.drawing->warnings.empty()) << r.drawing->warnings[0].text;
    }
    return std::move(r.drawing);
  }
  std::string ini() const { return tmp_.read("program/dxf6.ini"); }
  // The user's copy, which the export's settings are written to (the
  // program folder's file is a default that is never written).
  std::string user_ini() const { return tmp_.read("work/dxf6.ini"); }

  TempDir tmp_;
  ScopedBoxRecorder boxes_;
  std::string old_work_, old_program_;
};
