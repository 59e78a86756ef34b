#pragma once
// The help file's work-folder copy and the DDE server, at start-up and exit.

// Refreshes the work-folder copy of the help file (network installation).
void refresh_help_file();
// Starts the DDE server and the GPS link (GPS edition only); stops them.
void dde_start();
void dde_stop();
