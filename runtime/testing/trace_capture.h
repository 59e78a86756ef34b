#pragma once
// Test helper: captures the Windows-layer trace lines while alive.
#include <string>

#include "runtime/trace.h"

class ScopedTraceCapture {
 public:
  ScopedTraceCapture() { ctrace_capture_begin(); }
  ~ScopedTraceCapture() { ctrace_capture_end(); }
  ScopedTraceCapture(const ScopedTraceCapture&) = delete;
  ScopedTraceCapture& operator=(const ScopedTraceCapture&) = delete;
  std::string take() { return ctrace_capture_take(); }
};
