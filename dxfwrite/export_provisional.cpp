// PROVISIONAL: dxfwrite/ stand-in: the DXF and DWG writer replaces it.
// No export runs yet.
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t export_running() { return 0; }
int32_t export_block_name(TextRef name) {
  name.fill_blank();
  return 0;
}
void DXFOUT_BLOCK() { ctrace_printf("DXFOUT_BLOCK: no writer yet\n"); }
void DXFOUT_ADDPOL(double*, double*, int32_t&) {}
void dxfout_curve_done() {}
