// PROVISIONAL: views/ stand-in: the wheel navigation replaces it. Until the
// wheel keeps the pointer's position, a wheel zoom centres on the view centre.
#include "graphics/kernel.h"
#include "views/zoom.h"

void GET_WHEEL_ZOOM_POSN(double& x, double& y, double& z) {
  int32_t w = 0, h = 0;
  GETWN1(w, h);
  int32_t cx = w / 2, cy = h / 2;
  ZCNIXY(cx, cy, x, y);
  z = 0.0;
}
