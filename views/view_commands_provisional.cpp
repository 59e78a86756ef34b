// PROVISIONAL: views/ stand-in: the pan, rotation, 3-D views, display toggles and
// scale reset of the menus record their call in the trace until the views
// are built (which replace this file).
#include "views/view_commands.h"
#include "display/upcalls.h"

#include "runtime/trace.h"

void ROTVIEW(int32_t& degrees, int32_t& flag) { ctrace_printf("ROTVIEW: %d %d\n", degrees, flag); }
void XJ_VIEWS(int32_t& view) { ctrace_printf("XJ_VIEWS: %d\n", view); }
void XJ10X() { ctrace_printf("XJ10X\n"); }
