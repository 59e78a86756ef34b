#pragma once
// The Windows-layer trace ("ctrace"): formatted lines written by every part
// of the Windows layer and by runtime failures. The trace file itself is opened
// by the start-up code; until then, and when tracing is off, lines go nowhere.
// Tests capture the lines instead of writing a file.
#include <string>

// Writes the formatted text (no line end is added) when the trace is on,
// flushing the file after every call.
void ctrace_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1 when the Windows-layer trace is on (a file is open or lines are captured).
int ctrace_on();

// Test support: while capturing, every ctrace_printf line is appended to a
// buffer (whether or not a trace file is open); take returns and clears it.
void ctrace_capture_begin();
std::string ctrace_capture_take();
void ctrace_capture_end();
