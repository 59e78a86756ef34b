// Test fakes of the redraw-interrupt controls: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void clear_redraw_interrupt() { clear_hook_call("clear_redraw_interrupt"); }
void SET_NO_STOP(int32_t& flag) { clear_hook_call("SET_NO_STOP " + std::to_string(flag)); }
