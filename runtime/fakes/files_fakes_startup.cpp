// Test fakes of the start-up's and data files' calls owned by files/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

void UFINIT() { startup_hook_call("UFINIT"); }
