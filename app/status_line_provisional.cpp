// PROVISIONAL: app/ stand-in: the command-line print replaces it. No print
// run from the command line is ever active.
#include "dwgread/upcalls.h"

int32_t command_line_print_active() { return 0; }
