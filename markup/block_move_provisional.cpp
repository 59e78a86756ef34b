// PROVISIONAL: markup/ stand-in: the mark-up block move replaces it.
// The block move does not exist yet, so its switch stays off
// (the mark-up state replaces this file).
#include "database/upcalls.h"

int32_t markup_block_move_switch() { return 0; }
