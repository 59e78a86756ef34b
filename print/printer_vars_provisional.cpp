// PROVISIONAL: print/ stand-in: the print run replaces it. No print run sets
// display values yet, so a zoom during one has nothing to keep.
#include "views/upcalls.h"

void STORE_PRINTER_VARS() {}
void RESTORE_PRINTER_VARS() {}
