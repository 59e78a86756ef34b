// PROVISIONAL: dwgread/ stand-in: the folder's own routines replace it.
// The colour-to-pen tables come with the DWG and DXF reader
// interface; until then rebuilding the mark-up table only leaves a trace line.
// Replace this file when the reader interface is built.
#include "database/upcalls.h"
#include "runtime/trace.h"

void load_pen_map_markup() { ctrace_printf("load_pen_map_markup\n"); }
