// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The world-to-pixel mapping of the
// polygon module and the print state it reads, until the kernel's mapping and
// printing are built (they replace this file): pixels are drawing units and
// no print runs.
#include <cmath>
#include <cstdint>

#include "geometry/upcalls.h"

namespace {
int32_t to_pixel(double v) {
  // Provisional 1:1 mapping, clamped so that a far point never wraps.
  if (!(v > -2.0e9)) return -2000000000;
  if (!(v < 2.0e9)) return 2000000000;
  return static_cast<int32_t>(std::lround(v));
}
}  // namespace

void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy) {
  ix = to_pixel(x);
  iy = to_pixel(y);
}

int16_t is_printing() { return 0; }
int32_t print_page_x_offset() { return 0; }
int32_t print_page_height() { return 0; }
