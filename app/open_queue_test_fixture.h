#pragma once
// Test fixture of the command line and the open queue: the parsed switches,
// the open queue and the batch list start empty and are emptied afterwards;
// a temporary folder holds the files a test opens.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/open_queue.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

class OpenQueueFixture : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    reset();
  }
  void TearDown() override { reset(); }
  static void reset() {
    command_line = CommandLineState{};
    clear_open_queue();
    free_batch_list();
  }
  TempDir tmp_;
};
