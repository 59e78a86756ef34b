// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// Busy cursor: only traces the request, until the frame's cursor
// handling is built (which replaces this file).
#include "runtime/trace.h"
#include "runtime/upcalls.h"

void hourglass_c(int32_t& flag) { ctrace_printf("hourglass_c: %d\n", (flag & 0xff) != 0 ? 1 : 0); }
