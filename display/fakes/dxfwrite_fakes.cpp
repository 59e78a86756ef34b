/*
 * Answers the export questions from the shared fake services and traces each drawing call with its
 * values, so a test can compare the exported segments in order.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t export_running() { return fake_display_services().export_running; }
int32_t export_block_name(TextRef name) {
  name.assign(fake_display_services().export_name);
  // The length is the configured name's own, not measured from the caller's text.
  return static_cast<int32_t>(fake_display_services().export_name.size());
}
void DXFOUT_BLOCK() { ctrace_printf("DXFOUT_BLOCK\n"); }
void DXFOUT_ADDPOL(double* from, double* to, int32_t& flag) {
  ctrace_printf("DXFOUT_ADDPOL %g %g %g %g %d\n", from[0], from[1], to[0], to[1], flag);
}
void dxfout_curve_done() { ctrace_printf("dxfout_curve_done\n"); }
