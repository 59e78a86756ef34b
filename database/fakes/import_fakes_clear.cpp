// Test fakes of the clear's hooks owned by import/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void clear_insert_name_tables() { clear_hook_call("clear_insert_name_tables"); }
void reset_drawing_limits() { clear_hook_call("reset_drawing_limits"); }
void clear_named_axes() { clear_hook_call("clear_named_axes"); }
void reset_hyperlink_count() { clear_hook_call("reset_hyperlink_count"); }
int32_t dxf_running_flag() { return clear_hooks_fake.dxf_running; }
