// PROVISIONAL: views/ stand-in: the zoom commands and the image redraw replace it.
// The wheel's and navigation keys' zooms and pans, and the full-quality image
// redraw, are only traced until the views subsystem is built.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void MOUSE_ZOOMPAN(int32_t& code, int32_t& mode) { ctrace_printf("MOUSE_ZOOMPAN: %d %d\n", code, mode); }
void DRAW_IMAGES() { ctrace_printf("DRAW_IMAGES\n"); }
