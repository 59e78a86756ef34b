// PROVISIONAL: documents/ stand-in: the page count of a multi-page raster or PDF
// document, until the session list keeps it with the drawing (which replaces
// this file): a trace line.
#include "display/upcalls.h"
#include "runtime/trace.h"

void UPDATE_IMG_PAGES(int32_t& pages) { ctrace_printf("UPDATE_IMG_PAGES %d\n", pages < 1 ? 1 : pages); }
