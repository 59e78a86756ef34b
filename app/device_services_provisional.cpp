// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// Least open queue and view services that the device layer
// calls, until the open queue and menu states are built (they replace this
// file): a queued file is only traced.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void open_file_later(const std::string& path) { ctrace_printf("open_file_later: %s\n", path.c_str()); }
void cancel_mouse_tracking() {}
void free_check_bitmaps() {}
