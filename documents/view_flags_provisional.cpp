// PROVISIONAL: documents/ stand-in: the session list, the layout display and the
// command-line zoom switch replace it. Until then the view commands' mark of
// a changed view is kept here, no drawing counts as read on a layout, and
// the start-up view has no "/z=" values: centre 0, 0 and size 10.
#include "views/upcalls.h"

namespace {
int32_t g_subdrawing_stale = 0;
}

int32_t subdrawing_stale() { return g_subdrawing_stale; }
void set_subdrawing_stale(int32_t flag) { g_subdrawing_stale = flag; }
int32_t IS_ACAD_LAYOUT() { return 0; }

void get_zoom_switch_values(double& x, double& y, double& size) {
  x = 0.0;
  y = 0.0;
  size = 10.0;
}
