// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The device layer's colour tables and cursor are not built yet:
// an empty palette on a black background, cursor and flush requests traced.
// Replaced by the device layer.
#include "runtime/trace.h"
#include "runtime/upcalls.h"

const ViewPalette& view_palette() {
  static const ViewPalette palette;
  return palette;
}

void set_arrow_cursor(int32_t flag) { ctrace_printf("set_arrow_cursor(): %d\n", flag); }

int32_t flush_drawing_c() { return 0; }
