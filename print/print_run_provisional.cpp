// PROVISIONAL: print/ stand-in: the print run replaces it.
// Printing is not available yet: every run says so and fails.
#include "documents/upcalls.h"
#include "runtime/trace.h"

void XJ10X_VW(int32_t& operation, int32_t& error) {
  ctrace_printf("XJ10X_VW %d: printing is not available yet\n", operation);
  error = 1;
}
