// Test fakes, for the runtime tests only, of two start-up calls that the
// geometry folder also declares (its own fakes serve the geometry tests): the
// local-frame reset of the database and the device layer's drawing flush.
#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/upcalls.h"

void IROTL0() { startup_hook_call("IROTL0"); }
void flush_drawing() { startup_hook_call("flush_drawing"); }
