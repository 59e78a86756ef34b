// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// The block-reference display is not built yet (it replaces this
// file), so nothing ever raises the depth of block or external-reference
// reading; IN_REFSYM reports it and SET_NOLOCK clears it.
#include "database/upcalls.h"
#include "display/block_reading_provisional.h"
#include "runtime/upcalls.h"

namespace {
int32_t refsym_depth = 0;
}

int32_t IN_REFSYM() { return refsym_depth; }
void clear_refsym_flag() { refsym_depth = 0; }
void set_refsym_depth(int32_t depth) { refsym_depth = depth; }
