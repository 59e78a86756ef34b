#pragma once
// Test helper: while alive, program_exit throws ProgramExited instead of ending
// the process, so a test can check that (and with which code) the program
// would have stopped.
#include "runtime/exit_hook.h"

struct ProgramExited {
  int code;
};

class ScopedExitCapture {
 public:
  ScopedExitCapture() : old_(set_exit_hook(&throw_exit)) {}
  ~ScopedExitCapture() { set_exit_hook(old_); }
  ScopedExitCapture(const ScopedExitCapture&) = delete;
  ScopedExitCapture& operator=(const ScopedExitCapture&) = delete;

 private:
  static void throw_exit(int code) { throw ProgramExited{code}; }
  ExitHook old_;
};

// The exit code of running f, or -1000 when f returned normally.
template <class F>
int exit_code_of(F&& f) {
  ScopedExitCapture capture;
  try {
    f();
  } catch (const ProgramExited& e) {
    return e.code;
  }
  return -1000;
}
