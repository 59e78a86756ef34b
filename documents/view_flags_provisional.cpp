// PROVISIONAL: documents/ stand-in: the layout display and the command-line zoom
// switch replace it. Until then no drawing counts as read on a layout, and
// the start-up view has no "/z=" values: centre 0, 0 and size 10.
#include "views/upcalls.h"

int32_t IS_ACAD_LAYOUT() { return 0; }

void get_zoom_switch_values(double& x, double& y, double& size) {
  x = 0.0;
  y = 0.0;
  size = 10.0;
}
