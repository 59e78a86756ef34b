// PROVISIONAL: views/ stand-in: the image redraw replaces it. The full-quality
// image redraw is only traced until the views subsystem builds it.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void DRAW_IMAGES() { ctrace_printf("DRAW_IMAGES\n"); }
