// Test fakes of the clear's hooks owned by inquiry/: each records its call.
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/upcalls.h"

void reset_measure_header() { clear_hook_call("reset_measure_header"); }
void clear_measure_settings_flag() { clear_hook_call("clear_measure_settings_flag"); }
void reset_units_precision() { clear_hook_call("reset_units_precision"); }
void CLR_MEASURE_VARS() { clear_hook_call("CLR_MEASURE_VARS"); }
void reset_selection_window_state() { clear_hook_call("reset_selection_window_state"); }
