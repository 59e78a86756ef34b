#pragma once
// The life of the first copy of the program: start-up in its fixed order, the
// main loop, and the only ways out (shutdown and exit_program).
#include <cstdint>
#include <string>

#include "app/command_args.h"

// Runs the program with the process's argument list; returns 0 only if the
// main loop ever returns.
int32_t app_start(ArgList list);
// Closes all drawings and ends the program; 2, without ending, when the user
// cancels the closing.
int32_t shutdown();
// The engine: glyph cache cleared, view attached, engine initialised, view
// painting allowed.
void start_engine();
void close_engine_graphics();
// Waits for a key or a pick (default code -1).
void pause_for_key();
// Called before every command; does nothing.
void command_loop_hook();
// Start-up error n (3 frame, 4 dialog fonts, 5 toolbars): "errPrint> buffer
// = Error: n" in the trace, the error box, exit code 1.
[[noreturn]] void fatal_start_error(int32_t n);
// 1 when the toolbars were created.
int32_t toolbars_created();
