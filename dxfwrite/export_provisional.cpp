// PROVISIONAL: dxfwrite/ stand-in: the block names and block definitions of
// an export come with the text, symbol and block reference export, the
// curve pieces with the plane, circle and curve export, which replace these.
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t export_block_name(TextRef name) {
  name.fill_blank();
  return 0;
}
void DXFOUT_BLOCK() { ctrace_printf("DXFOUT_BLOCK: no writer yet\n"); }
void DXFOUT_ADDPOL(double*, double*, int32_t&) {}
void dxfout_curve_done() {}
