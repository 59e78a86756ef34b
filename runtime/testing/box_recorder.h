#pragma once
// Test helper: while alive, message boxes are not shown but recorded in
// requests(), each answered with answer() (OK unless a test sets another).
#include <cstdint>
#include <vector>

#include "platform/message_box.h"

class ScopedBoxRecorder {
 public:
  ScopedBoxRecorder() : old_(set_message_box_hook(&record)) {
    requests().clear();
    answer() = kIdOk;
  }
  ~ScopedBoxRecorder() { set_message_box_hook(old_); }
  ScopedBoxRecorder(const ScopedBoxRecorder&) = delete;
  ScopedBoxRecorder& operator=(const ScopedBoxRecorder&) = delete;

  static std::vector<MessageBoxRequest>& requests() {
    static std::vector<MessageBoxRequest> boxes;
    return boxes;
  }
  static int32_t& answer() {
    static int32_t code = kIdOk;
    return code;
  }

 private:
  static int32_t record(const MessageBoxRequest& request) {
    requests().push_back(request);
    return answer();
  }
  MessageBoxHook old_;
};
