// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void clear_insert_redraw_flag() {}
void clear_print_block_word() {}
