#pragma once
// State of the Windows-layer trace file, shared by the writer and the code
// that starts and closes the trace.
#include <cstdio>
#include <string>

struct CtraceState {
  std::FILE* file = nullptr;  // open trace file, or null
  bool on = false;            // the trace switch decided at start-up
  bool started = false;       // init_ctrace has run in this process
  std::string path;           // the trace file's path
};
extern CtraceState g_ctrace;
