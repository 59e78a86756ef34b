/*
 * Reports one adjustable pixel size for both axes and ignores C_PRNTZ.
 */
#include <cmath>
#include "runtime/engine_messages.h"
double tmp_pixel = 0.25;
void GET_PIXEL_SIZE(double& dx, double& dy) { dx = dy = tmp_pixel; }
void C_PRNTZ(int32_t&) {}
