// PROVISIONAL: views/ stand-in: the folder's own routines replace it.
// The least the 3-D view and the pick tests need of the views
// and shading subsystem, until it is built (it replaces this file). The 3-D
// views command does not exist yet, so its running flag stays 0.
#include "geometry/upcalls.h"
#include "runtime/trace.h"

namespace {
int32_t view_changed = 0;
int32_t view_history_word = 0;
}  // namespace

void NEWHID() {}

void XJZOOM(int32_t& mode) { ctrace_printf("XJZOOM: no zoom yet (mode %d)\n", mode); }

void XJSHAD(int32_t& mode, int32_t& status) {
  status = 0;
  ctrace_printf("XJSHAD: no shaded view yet (mode %d)\n", mode);
}

int32_t views_command_active() { return 0; }

void set_view_changed(int32_t flag) { view_changed = flag; }

void set_view_history_word(int32_t word) { view_history_word = word; }

double pick_distance() { return 1.0; }  // the base tolerance after a clear
