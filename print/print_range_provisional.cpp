// PROVISIONAL: print/ stand-in: the print range of the print run replaces it.
// Least print state, until printing is built: no print range is
// ever being drawn.
#include "database/upcalls.h"

int32_t print_range_switch() { return 0; }
