// PROVISIONAL: documents/ stand-in: the folder's own routines replace it.
// The Layers dialog (resource dialog 5320) comes with the
// documents and settings; until then it answers as if cancelled, so no layer
// changes. Replace this file when the dialog is built.
#include "database/upcalls.h"
#include "runtime/trace.h"

void layers_dialog(int32_t* flags, int32_t& count, int32_t& chosen, int32_t& result) {
  ctrace_printf("layers_dialog: no dialog yet (%d layers)\n", count);
  result = -1;
}
