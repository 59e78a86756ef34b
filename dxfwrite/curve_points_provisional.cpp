// PROVISIONAL: dxfwrite/ stand-in: the curve export's collect mode (the
// circle and curve export) replaces this file. Until then a curve section of
// a plane's boundary gives no points, so its edge is left out of the HATCH.
#include <cstdint>

#include "dxfwrite/plane_writers.h"
#include "runtime/trace.h"

int32_t gather_curve_points(int32_t curve, double, bool) {
  ctrace_printf("gather_curve_points: curve %d gives no points yet\n", curve);
  return 0;
}
