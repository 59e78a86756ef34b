// PROVISIONAL: display/ stand-in: the plane text fill replaces it.
// Text fills draw nothing and leave a trace line, so the plane drawer's road
// can be followed.
#include "display/hatching.h"
#include "runtime/trace.h"

void PLASYH(int32_t& n, int32_t& text, int32_t& stop) {
  ctrace_printf("PLASYH %d %d\n", n, text);
  stop = 0;
}
