// Provisional: no block or external reference is ever being read or drawn
// until the block-reference display is built (which replaces this file).
#include "runtime/upcalls.h"

int32_t IN_REFSYM() { return 0; }
