// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The least the 3-D view needs of the entity display, until the
// display is built (it replaces this file).
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void XJWAL_P(int32_t& mode) { ctrace_printf("XJWAL_P: no entity display yet (mode %d)\n", mode); }
