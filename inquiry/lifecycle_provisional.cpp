// PROVISIONAL: inquiry/ stand-in: the units precision, the measuring state and the selection window state replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/upcalls.h"

void reset_units_precision() {}
void CLR_MEASURE_VARS() {}
void reset_selection_window_state() {}
