// PROVISIONAL: display/ stand-in for the redraw's insert flag and the print redraw's block-display word: the insert builders and the print run that set them replace it.
// Nothing sets either yet, so the database clear has nothing to clear.
#include "database/upcalls.h"
#include "runtime/upcalls.h"

void clear_insert_redraw_flag() {}
void clear_print_block_word() {}
