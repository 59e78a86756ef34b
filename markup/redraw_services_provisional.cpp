// PROVISIONAL: markup/ stand-in: the mark-up layer handling replaces it.
// The mark-up layer is never the only active layer yet; switching it and
// redrawing the mark-ups leave a trace line.
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t INQ_MU_LAY_ACTIVE_ONLY() { return 0; }
void MARKUP_LAYER_ACTIVE_ONLY() {}
void ACTIVATE_MARKUP_LAYER(int32_t& on) { ctrace_printf("ACTIVATE_MARKUP_LAYER %d\n", on); }
void DRAW_MARKUPS() { ctrace_printf("DRAW_MARKUPS: no mark-up redraw yet\n"); }
