// PROVISIONAL: display/ stand-in: the block-reference and raster-image drawers replace it.
// Until they are built a block reference or raster image met by the symbol
// drawer leaves a trace line and draws nothing.
#include "display/symbols.h"
#include "runtime/trace.h"

void DRAW_REFSYM(int32_t& n, int32_t& stop, int32_t& status) {
  stop = 0;
  status = 0;
  ctrace_printf("DRAW_REFSYM %d\n", n);
}

void DRAW_BITMAP(int32_t& n) { ctrace_printf("DRAW_BITMAP %d\n", n); }
