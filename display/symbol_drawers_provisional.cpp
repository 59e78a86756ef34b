// PROVISIONAL: display/ stand-in: the raster-image drawer replaces it.
// Until it is built a raster image met by the symbol drawer leaves a trace
// line and draws nothing.
#include "display/symbols.h"
#include "runtime/trace.h"

void DRAW_BITMAP(int32_t& n) { ctrace_printf("DRAW_BITMAP %d\n", n); }
