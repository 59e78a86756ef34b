#pragma once
// Every fatal stop of the program goes through program_exit, so that tests can
// replace the ending of the process (see ScopedExitCapture in
// runtime/testing/exit_capture.h) and engine code never calls exit directly.

// A hook receives the exit code; it must not return (it may throw).
using ExitHook = void (*)(int code);

// Installs a hook and returns the previous one; null restores the default,
// which flushes standard streams and ends the process with the code.
ExitHook set_exit_hook(ExitHook hook);

// Work that must end before the process does (a thread still reading a
// file, say), run by program_exit before the hook or the ending; null for
// none. Returns the previous one.
using BeforeExit = void (*)();
BeforeExit set_before_exit(BeforeExit finish);

[[noreturn]] void program_exit(int code);
