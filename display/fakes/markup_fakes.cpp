/*
 * Logs the mark-up calls to the trace and answers the mark-up inquiries from the display services
 * record.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t INQ_MU_LAY_ACTIVE_ONLY() { return fake_display_services().markup_only; }
void MARKUP_LAYER_ACTIVE_ONLY() { ctrace_printf("MARKUP_LAYER_ACTIVE_ONLY\n"); }
void ACTIVATE_MARKUP_LAYER(int32_t& on) { ctrace_printf("ACTIVATE_MARKUP_LAYER %d\n", on); }
void DRAW_MARKUPS() { ctrace_printf("DRAW_MARKUPS\n"); }
// The owner is 77 whenever qa_leader is nonzero, whichever entity is asked about.
int32_t INQ_IS_QA_LEADER(int32_t&, int32_t& owner) {
  owner = fake_display_services().qa_leader != 0 ? 77 : 0;
  return fake_display_services().qa_leader;
}
void refresh_markup_pens() { ctrace_printf("refresh_markup_pens\n"); }
