#pragma once
// ZCONXY's mapping of a world point to a pixel of the current output target
// when the view is not turned, inline for the pen moves that map every point
// they take (ZCONXY itself maps by it too).
#include <cstdint>

#include "graphics/kernel.h"

inline void map_unturned_to_pixel(double x, double y, int32_t& ix, int32_t& iy) {
  ix = NINT((x - XJGSCA.X0) * XJGSCA.SX);
  iy = NINT((y - XJGSCA.Y0) * XJGSCA.SY);
}
