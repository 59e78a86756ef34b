#pragma once
// The main loop: fetch the next command, run it, until quitting is confirmed.
#include <cstdint>

int32_t main_loop();
// Quits unless quitting is disabled (asking first unless no_ask); returns 0.
int32_t request_quit(int32_t no_ask);
