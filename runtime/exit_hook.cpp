#include "runtime/exit_hook.h"

#include <cstdio>
#include <cstdlib>

namespace {
ExitHook g_hook = nullptr;
}

ExitHook set_exit_hook(ExitHook hook) {
  ExitHook old = g_hook;
  g_hook = hook;
  return old;
}

void program_exit(int code) {
  if (g_hook) g_hook(code);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}
