/*
 * Hands out two scales that tests set independently; both start at 1.0.
 */
#include "runtime/fakes/graphics_fakes_pixel.h"

#include "runtime/upcalls.h"

double fake_display_scale_x = 1.0;
double fake_display_scale_y = 1.0;

void display_scales(double& sx, double& sy) {
  sx = fake_display_scale_x;
  sy = fake_display_scale_y;
}
