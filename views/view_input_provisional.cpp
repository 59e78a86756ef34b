// PROVISIONAL: views/ stand-in: the image redraw and the GPS centring replace it.
// The full-quality image redraw and the automatic centring are only traced
// until the views subsystem builds them.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void DRAW_IMAGES() { ctrace_printf("DRAW_IMAGES\n"); }
