// PROVISIONAL: print/ stand-in: the folder's own routines replace it.
// No print runs until the print state is built (which replaces
// this file).
#include "runtime/upcalls.h"

int32_t print_running() { return 0; }
