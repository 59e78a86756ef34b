// PROVISIONAL: inquiry/ stand-in: the entity pick (SENTI1) of the selection replaces it.
// The least the interactive delete needs of the selection, until
// picking is built (it replaces this file): every pick ends at once, as the
// user ending the picking would.
#include "database/upcalls.h"
#include "runtime/trace.h"

void SENTI1(int32_t& key, int32_t&, int32_t& kind, int32_t& n, double&, double&, double&) {
  key = 3;
  kind = 0;
  n = 0;
  ctrace_printf("SENTI1: no picking yet, picking ended\n");
}

