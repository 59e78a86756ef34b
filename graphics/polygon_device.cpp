// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The least of the graphics kernel and device layer that the
// polygon module needs (its polygon buffer, the world-to-pixel mapping, the
// viewport and print-state conversions). The device layer's own
// implementation replaces this file.
#include <cmath>
#include <cstdint>

#include "geometry/upcalls.h"

namespace {
// The polyline point array holds up to 16000 device points; the polygon count
// table has room for 64 polygons.
constexpr int32_t kPolylinePoints = 16000;
constexpr int32_t kClipPolygons = 64;
int32_t polyline_points[2 * kPolylinePoints];
int32_t polyline_point_count = 0;
int32_t clip_polygon_counts[kClipPolygons];
int32_t clip_polygon_count = 0;

int32_t to_pixel(double v) {
  // Provisional 1:1 mapping, clamped so that a far point never wraps.
  if (!(v > -2.0e9)) return -2000000000;
  if (!(v < 2.0e9)) return 2000000000;
  return static_cast<int32_t>(std::lround(v));
}
}  // namespace

DevicePolygonBuffer device_polygon_buffer() {
  return {polyline_points, kPolylinePoints, &polyline_point_count,
          clip_polygon_counts, kClipPolygons, &clip_polygon_count};
}

void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy) {
  ix = to_pixel(x);
  iy = to_pixel(y);
}

int16_t is_printing() { return 0; }
int32_t print_page_x_offset() { return 0; }
int32_t print_page_height() { return 0; }
int32_t vport_x_to_dc(int32_t x) { return x; }
int32_t vport_y_to_dc(int32_t y) { return -y - 1; }  // no viewport yet: top 0, height 0
