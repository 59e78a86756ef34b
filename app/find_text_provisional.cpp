// PROVISIONAL: app/ stand-in: Find Text records its call in the trace until
// the Find dialog is built (which replaces this file).
#include "app/find_text.h"
#include "runtime/trace.h"

void open_find_dialog() { ctrace_printf("open_find_dialog\n"); }
