#pragma once
// Help, the About box, the help file's work-folder copy and the DDE server.

// Refreshes the work-folder copy of the help file (network installation).
void refresh_help_file();
// Starts the DDE server and the GPS link (GPS edition only); stops them.
void dde_start();
void dde_stop();
// The help file, the user-defined help file and the About box (Help menu).
void show_help();
void show_user_help();
void show_about_box();
