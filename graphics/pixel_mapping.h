#pragma once
// ZCONXY's mapping of a world point to a pixel of the current output target
// when the view is not turned, inline for the pen moves that map every point
// they take (ZCONXY itself maps by it too).
#include <cstdint>

#include "graphics/direct_draws.h"
#include "graphics/kernel.h"

// NINT() of (x - X0) * SX and (y - Y0) * SY, both worked out as one pair
// (each lane the same subtraction and product as alone).
inline void map_unturned_to_pixel(double x, double y, int32_t& ix, int32_t& iy) {
  round_pixel_pair((DoublePair{x, y} - DoublePair{XJGSCA.X0, XJGSCA.Y0}) * DoublePair{XJGSCA.SX, XJGSCA.SY}, ix, iy);
}
