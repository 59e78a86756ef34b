// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The least the database's adders and deleters need of the
// entity display, until the plane and symbol drawers are built (they replace
// this file): nothing is drawn.
#include "database/upcalls.h"
#include "runtime/trace.h"

void XJWP1(int32_t& n, int32_t& mode, int32_t&, int32_t&, int32_t&) {
  ctrace_printf("XJWP1: no plane drawer yet (plane %d, mode %d)\n", n, mode);
}

