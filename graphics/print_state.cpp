// Whether a print runs: nearly every primitive asks it.
#include "geometry/upcalls.h"
#include "runtime/upcalls.h"

int16_t is_printing() { return print_running() != 0 ? 1 : 0; }
