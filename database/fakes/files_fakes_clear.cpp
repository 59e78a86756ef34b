// Test fakes of the clear's hooks owned by files/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void clear_rgb_pens_flag() { clear_hook_call("clear_rgb_pens_flag"); }
void clear_subdrawing_name() { clear_hook_call("clear_subdrawing_name"); }
void clear_reading_name() { clear_hook_call("clear_reading_name"); }
