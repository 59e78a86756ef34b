#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t INQ_MU_LAY_ACTIVE_ONLY() { return fake_display_services().markup_only; }
void MARKUP_LAYER_ACTIVE_ONLY() { ctrace_printf("MARKUP_LAYER_ACTIVE_ONLY\n"); }
void ACTIVATE_MARKUP_LAYER(int32_t& on) { ctrace_printf("ACTIVATE_MARKUP_LAYER %d\n", on); }
void DRAW_MARKUPS() { ctrace_printf("DRAW_MARKUPS\n"); }
