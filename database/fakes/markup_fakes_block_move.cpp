/*
 * Gives the block move switch from a global that tests set.
 */
#include "database/fakes/markup_fakes_block_move.h"

#include "database/upcalls.h"

int32_t markup_fake_block_move = 0;

int32_t markup_block_move_switch() { return markup_fake_block_move; }
