// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The least the database's adders and deleters need of the
// graphics kernel and device layer, until that layer is built (it replaces
// this file): the pick marker and the redraw draw nothing, and the last
// located point is kept.
#include "database/upcalls.h"
#include "runtime/trace.h"

namespace {
double last_located[3] = {0.0, 0.0, 0.0};
}  // namespace


void DRAWPT_XBOX(double&, double&, double&, int32_t&) {}

void REDRAW() { ctrace_printf("REDRAW: no entity display yet\n"); }

void set_last_located_point(double& x, double& y, double& z) {
  last_located[0] = x;
  last_located[1] = y;
  last_located[2] = z;
}
