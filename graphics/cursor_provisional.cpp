// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The drawn cross-hair cursor comes with the device layer; until
// then there is none to hide. Replace this file when the cursor is built.
#include "database/upcalls.h"
#include "runtime/trace.h"

void hide_cursor() { ctrace_printf("hide_cursor\n"); }

void set_arrow_cursor(int32_t flag) { ctrace_printf("set_arrow_cursor(): %d\n", flag); }
