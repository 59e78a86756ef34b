// PROVISIONAL: inquiry/ stand-in: the folder's own routines replace it.
// Least selection list, until window and range selection are
// built: nothing is selected.
#include "database/upcalls.h"

int32_t selection_list_count() { return 0; }

int32_t selection_list_entry(int32_t /*i*/) { return 0; }
