// PROVISIONAL: display/ stand-in: the raster and PDF walkers replace it.
// The passes of the redraw whose walkers are not built yet draw nothing and
// leave a trace line, so the order of a walk can be followed. Each polls for
// a break before its first entity as the walker it stands for does, so a
// latched break ends the walk where it will.
#include "display/redraw.h"
#include "graphics/kernel.h"
#include "runtime/trace.h"

namespace {
void poll_before_first(int32_t first, int32_t last, int32_t& stop) {
  stop = 0;
  if (first <= last) SAMXXX(stop);
}
}  // namespace

void DRAW_PDFS(int32_t& first, int32_t& last, int32_t& stop) {
  poll_before_first(first, last, stop);
  ctrace_printf("DRAW_PDFS %d %d\n", first, last);
}

void DRAW_BITMAPS(int32_t& first, int32_t& last, int32_t& stop) {
  poll_before_first(first, last, stop);
  ctrace_printf("DRAW_BITMAPS %d %d\n", first, last);
}

