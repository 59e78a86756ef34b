/*
 * Formats each trace line once and hands it to the capture buffer, the open trace file or both.
 * The capture flag and buffer are private here, while the file state is shared through g_ctrace.
 */
#include "runtime/trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "runtime/trace_state.h"

CtraceState g_ctrace;

namespace {
bool g_capturing = false;
std::string g_captured;
}  // namespace

void ctrace_printf(const char* format, ...) {
  // Checked first, so a call with nowhere to write costs no formatting.
  if (!g_capturing && !(g_ctrace.on && g_ctrace.file)) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> line(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size(), format, args);
  va_end(args);
  if (g_capturing) g_captured.append(line.data());
  if (g_ctrace.on && g_ctrace.file) {
    std::fputs(line.data(), g_ctrace.file);
    std::fflush(g_ctrace.file);
  }
}

int ctrace_on() { return (g_capturing || (g_ctrace.on && g_ctrace.file)) ? 1 : 0; }

int ctrace_on2() { return ctrace_on(); }

void ctrace_capture_begin() {
  g_capturing = true;
  g_captured.clear();
}

std::string ctrace_capture_take() {
  std::string out;
  // The swap empties the buffer while capturing goes on, so the next take returns only later
  // lines.
  out.swap(g_captured);
  return out;
}

void ctrace_capture_end() {
  g_capturing = false;
  g_captured.clear();
}
