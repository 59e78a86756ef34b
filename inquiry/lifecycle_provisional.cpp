// PROVISIONAL: inquiry/ stand-in: the selection window state replaces it.
// Least form of the hook the engine's database clear calls for the
// selection window, until it is built (it replaces this file).
#include "database/upcalls.h"

void reset_selection_window_state() {}
