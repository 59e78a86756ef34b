// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The print page that the polygon module reads, until printing is built (it
// replaces this file): no print page.
#include <cstdint>

#include "geometry/upcalls.h"

int32_t print_page_x_offset() { return 0; }
int32_t print_page_height() { return 0; }
