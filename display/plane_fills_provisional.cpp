// PROVISIONAL: display/ stand-in: the hatching and the plane text fill replace it.
// The hatch settings are only kept; hatching and text fills draw nothing and
// leave a trace line, so the plane drawer's road can be followed.
#include "database/upcalls.h"
#include "display/hatching.h"
#include "runtime/trace.h"

void HATRES() {}

void HATSET(int32_t& code, int32_t& fill, int32_t& origin, int32_t& angle10) {
  ctrace_printf("HATSET %d %d %d %d\n", code, fill, origin, angle10);
}

void HATCH(int32_t& n, double& theta) { ctrace_printf("HATCH %d %g\n", n, theta); }

void UNCOVER_LABEL(int32_t& label, int32_t& n, int32_t& count) {
  ctrace_printf("UNCOVER_LABEL %d %d\n", label, n);
  count = 0;
}

void PLASYH(int32_t& n, int32_t& text, int32_t& stop) {
  ctrace_printf("PLASYH %d %d\n", n, text);
  stop = 0;
}
