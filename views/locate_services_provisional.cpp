// PROVISIONAL: views/ stand-in: the view commands replace it.
// The least the locate loop and the rubber band need of the view commands
// until they are built: the point highlight as its box marker, the one-point
// locate without snapping, and the plan rotation in force
// as the drawing's view rotation.

#include "database/store_accessors.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"

void DRAW_REMOVE_PT_HILITE(int32_t& point, int32_t&) {
  if (point == 0) return;
  double xyz[3] = {0.0, 0.0, 0.0};
  GETXYZ(point, xyz);
  int32_t view = 1, keep_line_state = -1;
  SELVP(view);
  DRAWPT_BOX(xyz[0], xyz[1], xyz[2], keep_line_state);
}

void SEL1PT(int32_t& point, double& x, double& y, double& z, int32_t& code, int32_t& prompt, int32_t&) {
  C_PRNTZ(prompt);
  point = 0;
  VGTPOI(x, y, z, code);
}

double drawing_view_rotation() { return XJGROT.ROTANG; }
