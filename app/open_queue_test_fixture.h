#pragma once
// Test fixture of the command line and the open queue: the parsed switches,
// the open queue and the batch list start empty and are emptied afterwards;
// a temporary folder holds the files a test opens, which open for real with
// their error messages silenced (a file that is not a drawing leaves no
// entry).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/document_open_environment.h"
#include "views/toggle_settings.h"
#include "app/open_queue.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"

class OpenQueueFixture : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    reset();
    command_line.no_error_boxes = 1;
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
  }
  void TearDown() override {
    reset();
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    // Queued command-line files turn the busy cursor on until the queue's
    // tick opens them; no tick runs here.
    set_busy_cursor(0);
  }
  static void reset() {
    command_line = CommandLineState{};
    clear_open_queue();
    free_batch_list();
  }
  // The lines of a trace that name opens, print runs and closes.
  static std::string document_calls(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, kept;
    while (std::getline(in, line))
      for (const char* prefix : {"open_document_file:", "run_print:", "close_drawing:"})
        if (line.rfind(prefix, 0) == 0) kept += line + "\n";
    return kept;
  }
  TempDir tmp_;
};

// The same with the folders, settings and database of real opens.
class OpenQueueReadFixture : public OpenQueueFixture {
 protected:
  void SetUp() override {
    OpenQueueFixture::SetUp();
    env_.set_up();
  }
  void TearDown() override {
    env_.tear_down();
    OpenQueueFixture::TearDown();
  }
  DocumentOpenEnvironment env_{tmp_};
};
