// PROVISIONAL: dxfwrite/ stand-in: the DXF and DWG writer replaces it.
// No writer exists yet: nothing is written, so the caller, finding no file,
// reports the save as failed and the mark-ups stay unsaved.
#include "documents/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

void XJWDXF() { ctrace_printf("XJWDXF: no writer yet, %s not written\n", get_cstring(1).c_str()); }
