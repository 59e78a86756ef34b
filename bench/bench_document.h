#pragma once
// A bench view of the given size with the document-opening environment of the
// process tests around it: a private work folder, message boxes answered OK
// and engine messages silenced, all put back when it goes. Benchmarks that
// open a drawing once per process keep one beside what they measure.
#include <cstdint>
#include <string>

#include "app/document_open_environment.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"

class BenchDocument {
 public:
  BenchDocument(int32_t width, int32_t height) {
    open_bench_view(width, height);
    env_.set_up();
    old_hook_ = set_message_box_hook(silent_box);
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
  }
  ~BenchDocument() {
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    set_message_box_hook(old_hook_);
    env_.tear_down();
    reset_block_list_counters();  // the block definitions the redraws read
  }
  BenchDocument(const BenchDocument&) = delete;
  BenchDocument& operator=(const BenchDocument&) = delete;

  // A path inside the private folder.
  std::string file(const std::string& name) { return tmp_.file(name); }
  // The open's status (0 when it opened).
  int32_t open(const std::string& path) { return open_document_file(path); }

 private:
  static int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
};
