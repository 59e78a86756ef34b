#pragma once
// The main loop: fetch the next command, run it, until quitting is confirmed.
// Window procedures only record what happened; the loop pumps one message at
// a time, picks the record up and runs menu commands (100-999) through the
// menu dispatcher and toolbar commands (4000-4999) through the toolbar
// dispatcher.
#include <cstdint>

// Runs until the quit flag is set; returns the flag.
int32_t main_loop();
// Runs one fetched command (its path current, the menu id next on it): a
// menu or toolbar command starts with the pointer events queued before it
// dropped.
void run_command(int32_t code);
// The next command code: a menu or toolbar id (the Enter key repeats the last
// menu command), -1 a left click over the frame, -4/-5 right/middle buttons,
// -7 the frame is being destroyed, 0 a close request that was not carried out.
int32_t next_command();
// Quits unless quitting is disabled ("noquit"), asking first when
// "ConfirmQuit" is set and no_ask is 0; returns 0.
int32_t request_quit(int32_t no_ask);
// The code the fetch returned last.
int32_t last_command_code();
