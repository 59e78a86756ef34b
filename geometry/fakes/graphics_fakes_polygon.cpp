/*
 * Backs the device's polygon buffer with vectors in one global record, so that points written
 * through the raw pointers can be read back there.
 */
#include "geometry/fakes/graphics_fakes_polygon.h"

#include <cmath>

#include "geometry/upcalls.h"

FakePolygonDevice fake_polygon_device;

void fake_polygon_device_reset(int32_t point_capacity, int32_t polygon_capacity) {
  fake_polygon_device = FakePolygonDevice{};
  // Two slots per point: capacity 16000 gives 32000 values.
  fake_polygon_device.points.assign(2 * static_cast<size_t>(point_capacity), -7);
  fake_polygon_device.polygon_counts.assign(static_cast<size_t>(polygon_capacity), -7);
  fake_polygon_device.point_count = -1;
  fake_polygon_device.polygon_count = -1;
}

// The pointers hold only until the next reset, which replaces the vectors.
DevicePolygonBuffer device_polygon_buffer() {
  FakePolygonDevice& d = fake_polygon_device;
  return {d.points.data(), static_cast<int32_t>(d.points.size() / 2), &d.point_count,
          d.polygon_counts.data(), static_cast<int32_t>(d.polygon_counts.size()), &d.polygon_count};
}

void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy) {
  ix = static_cast<int32_t>(std::lround(x * fake_polygon_device.scale));
  iy = static_cast<int32_t>(std::lround(y * fake_polygon_device.scale));
}

int16_t is_printing() { return fake_polygon_device.printing; }
int32_t vport_x_to_dc(int32_t x) { return x + fake_polygon_device.vport_left; }
int32_t vport_y_to_dc(int32_t y) {
  // Flips y: with top 0 and height 100, y 0 gives 99 and y 99 gives 0.
  return fake_polygon_device.vport_top + fake_polygon_device.vport_height - y - 1;
}
