// PROVISIONAL: views/ stand-in: the zoom to a QA symbol only leaves a trace line
// until the QA symbols are built (which replace this file).
#include "views/zoom_switches.h"
#include "runtime/trace.h"

void ZOOM_TO_QS_SYM() { ctrace_printf("ZOOM_TO_QS_SYM\n"); }
