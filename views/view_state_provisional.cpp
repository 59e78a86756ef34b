// PROVISIONAL: views/ stand-in: the zoom commands and the shaded view replace it.
// No background redraw or image drawing runs, the view is not known to show the
// whole drawing, and every shading band draws with pen 7.
#include "graphics/upcalls.h"

int32_t background_redraw_running() { return 0; }
int32_t zoomed_to_extents() { return 0; }
int32_t drawing_to_image() { return 0; }
int32_t IQHIDC(int32_t&) { return 7; }
