/*
 * Ends the process in a fixed order: the finishing work, then the hook, then the time stamp,
 * flushes and exit.
 */
#include "runtime/exit_hook.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/time_stamps.h"

namespace {
ExitHook g_hook = nullptr;
BeforeExit g_before_exit = nullptr;
}

ExitHook set_exit_hook(ExitHook hook) {
  ExitHook old = g_hook;
  g_hook = hook;
  return old;
}

BeforeExit set_before_exit(BeforeExit finish) {
  BeforeExit old = g_before_exit;
  g_before_exit = finish;
  return old;
}

void program_exit(int code) {
  if (g_before_exit) g_before_exit();
  // A hook that throws leaves here, so nothing below runs and the process lives on.
  if (g_hook) g_hook(code);
  time_stamp("exiting");
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}
