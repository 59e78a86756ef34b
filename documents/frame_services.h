#pragma once
// What the application frame asks of the documents and settings layer at
// start-up, for handed-over command lines and at shut-down.
#include <cstdint>
#include <string>

// Opening documents, the session list (closing, names, the history count).
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "documents/zoom_switches.h"

// Loads the preferences from the ini files ("ConfirmQuit" among them).
void load_preferences();
// The "ConfirmQuit" preference (1: ask before quitting).
int32_t confirm_quit_pref();
void set_confirm_quit_pref(int32_t flag);
void goto_named_view_arg();
#include "documents/print_entries.h"
// The view window's start-up timers: 3336 marks the start-up done once the
// engine runs; then each 3335 tick opens the next queued file (or runs the
// next batch file).
void on_startup_timer(int32_t view, int32_t id, int32_t repainting);
// 1 once timer 3336 has fired with the engine ready.
int32_t startup_done();
// Marks the start-up as not done: each start of the program waits for 3336 again.
void reset_startup_done();
// The load-rotation preference of a file kind ("Tif", "Bmp", "Jpg", "Cal",
// "Hpg"): rotation code 0-3 (quarter turns).
int32_t load_rotation_pref(const std::string& kind);
void set_load_rotation_pref(const std::string& kind, int32_t code);
// Removes Minimize from the frame's system menu.
void remove_minimize_item();
