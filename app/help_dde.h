#pragma once
// Help, the About box, the help file's work-folder copy and the DDE server.
#include <cstdint>

// Refreshes the work-folder copy of the help file (network installation).
void refresh_help_file();
// Starts the DDE server and the GPS link (GPS edition only); stops them.
void dde_start();
void dde_stop();
// 1 while the GPS link is connected.
int32_t gps_link_connected();
// The help file, the user-defined help file and the About box (Help menu).
void show_help();
// The help file at a help context; context 0 opens the help as show_help.
void show_help_context(int32_t context);
void show_user_help();
void show_about_box();
