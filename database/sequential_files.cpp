/*
 * Closes a sequential channel, treating any nonzero flag as delete.
 */
#include "database/sequential_files.h"

#include "runtime/engine_channels.h"

void CLOSSQ(int32_t& unit, int32_t& del) { engine_channel_close(unit, del != 0); }
