// PROVISIONAL: views/ stand-in: the view commands that serve raster images, until the
// views build them (they replace this file): the plan rotation as a quarter
// turn with no 3-D turn.
#include "display/upcalls.h"
#include "graphics/kernel.h"

void GET_VIEW_ROT_IMAGE(int32_t& rotation, int32_t& turn_3d) {
  double angle = XJGROT.IROT != 0 ? XJGROT.ROTANG : 0.0;
  if (angle < -89.0) angle += 360.0;
  rotation = angle > 269.0 ? 270 : angle > 179.0 ? 180 : angle > 89.0 ? 90 : 0;
  turn_3d = 0;
}
