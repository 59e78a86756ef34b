// PROVISIONAL: views/ stand-in: the zoom commands replace it.
// No zoom yet: the range asked of the zoom by window is only traced.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void ZOOM_TO_RANGE(double* range) {
  ctrace_printf("ZOOM_TO_RANGE %g %g %g %g: no zoom yet\n", range[0], range[1], range[2], range[3]);
}
