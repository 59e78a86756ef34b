/*
 * Inverts the display scales: a scale of 4 gives 0.25.
 */
#include "runtime/pixel_size.h"

#include "runtime/upcalls.h"

void GET_PIXEL_SIZE(double& dx, double& dy) {
  double sx = 0.0, sy = 0.0;
  display_scales(sx, sy);
  dx = 1.0 / sx;
  dy = 1.0 / sy;
}
