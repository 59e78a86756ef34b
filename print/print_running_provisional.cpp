// PROVISIONAL: print/ stand-in: the folder's own routines replace it.
// No print runs until the print state is built (which replaces
// this file).
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

int32_t print_running() { return 0; }
void inq_print_abort(int32_t& flag) { flag = 0; }
// No print or image run changes the display scale yet.
void RESTORE_DISPLAY_SCALE() {}
