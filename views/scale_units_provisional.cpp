// PROVISIONAL: views/ stand-in: the display-scale set-up replaces it.
// Until the display-scale set-up keeps its scale unit, it is the size of one
// pixel in drawing units under the current mapping.
#include "graphics/kernel.h"
#include "text/upcalls.h"

double current_scale_unit() { return XJGSCA.SX > 0.0 ? 1.0 / XJGSCA.SX : 1.0; }
