// Test fake of the display's block/external-reference flag clear: records its call.
#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void clear_refsym_flag() { clear_hook_call("clear_refsym_flag"); }
