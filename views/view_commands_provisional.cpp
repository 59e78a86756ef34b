// PROVISIONAL: views/ stand-in: the rotation of the menus
// records its call in the trace until the views are built (which replace
// this file).
#include "views/view_commands.h"
#include "display/upcalls.h"

#include "runtime/trace.h"

void ROTVIEW(int32_t& degrees, int32_t& flag) { ctrace_printf("ROTVIEW: %d %d\n", degrees, flag); }
