#pragma once
// Choosing between the minor and the major arc between two points on a circle.
#include <cstdint>

// Swept angle t (radians, sign = direction) turned into the arc wanted:
// mode >= 1 the minor arc: a sweep of more than pi becomes its complement in
// the other direction (t - 2pi for positive t, t + 2pi for negative t);
// mode < 1 the major arc: a sweep of less than pi becomes its complement
// (t - 2pi for positive t, t + 2pi otherwise, so 0 becomes the full circle 2pi).
// A sweep of exactly pi is kept in both modes.
void ARCMIN(int32_t& mode, double& t);
