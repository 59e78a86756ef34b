// PROVISIONAL: the block list and its display lists come with the clearing of
// the database and the block display; until then discarding it only leaves a
// trace line. Replace this file when INIBLK is built.
#include "database/block_list.h"

#include "runtime/trace.h"

void INIBLK() { ctrace_printf("INIBLK\n"); }
