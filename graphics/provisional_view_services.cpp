// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The least the 3-D view, point transforms and extents need of
// the graphics kernel and device layer, until that layer is built (it
// replaces this file). Nothing is drawn.
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void PAUSPK(int32_t& code, int32_t&) {
  // No key input yet: end any wait at once, as the user pressing Escape would.
  code = 3;
  ctrace_printf("PAUSPK: no key input yet, wait ended\n");
}


