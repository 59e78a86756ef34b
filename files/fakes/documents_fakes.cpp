// Test fake of the documents' flag the native files read.
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

int32_t g_showing_layout = 0;

int32_t& showing_layout_flag() { return g_showing_layout; }
