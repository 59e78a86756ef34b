#pragma once
// The Windows-layer trace ("ctrace"): formatted lines written by every part
// of the Windows layer and by runtime failures. The trace file itself is opened
// by the start-up code; until then, and when tracing is off, lines go nowhere.
// Tests capture the lines instead of writing a file. The trace file's code is
// free of Qt.
#include <string>

// Writes the formatted text (no line end is added) when the trace is on,
// flushing the file after every call.
void ctrace_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1 when the Windows-layer trace is on (a file is open or lines are captured).
int ctrace_on();
int ctrace_on2();

// Starts the Windows-layer trace once per run: key "ctrace" of section
// [miscellaneous] of the main ini below 3 leaves it off (no file is touched);
// at 3 or more the previous run's ctrace and ftrace of the work folder are
// kept as ctrace0 and ftrace0, ctrace is created empty and the trace switched
// on (off again when the file cannot be created or "ForceError" is nonzero).
// path (kMaxPath characters) receives the trace file's path; flag is 0.
void init_ctrace(char* path, int flag);

// Writes the program version as "Version" of [miscellaneous] into the main
// and the user ini (leaving the user ini current), tracing both steps.
void trace_version();

// Closes the trace file at program exit (when the trace is on).
void close_ctrace();

// Reads the engine trace level: key "ftrace" of [miscellaneous] of the main
// ini, default 0.
int read_trace_flags();

// Test support: while capturing, every ctrace_printf line is appended to a
// buffer (whether or not a trace file is open); take returns and clears it.
void ctrace_capture_begin();
std::string ctrace_capture_take();
void ctrace_capture_end();
