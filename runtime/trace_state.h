#pragma once
// State of the Windows-layer trace file, shared by the writer and the code
// that starts and closes the trace.
#include <cstdio>

struct CtraceState {
  std::FILE* file = nullptr;  // open trace file, or null
  bool on = false;            // the trace switch decided at start-up
};
extern CtraceState g_ctrace;
