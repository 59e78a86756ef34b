// PROVISIONAL: views/ stand-in: the start-up zooms only leave a trace line until the
// zoom commands are built (which replace this file).
#include "views/zoom_switches.h"
#include "runtime/trace.h"

void ZOOM_STARTUP_VIEW() { ctrace_printf("ZOOM_STARTUP_VIEW\n"); }
void ZOOM_TO_QS_SYM() { ctrace_printf("ZOOM_TO_QS_SYM\n"); }
