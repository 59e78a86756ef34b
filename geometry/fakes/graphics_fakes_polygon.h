#pragma once
// Fake of the device layer's polygon buffer and pixel mapping for tests of
// the polygon module. ZCONXY maps x, y to round(x * scale), round(y * scale).
#include <cstdint>
#include <vector>

struct FakePolygonDevice {
  std::vector<int32_t> points;          // x, y pairs; size 2 * point capacity
  int32_t point_count = 0;
  std::vector<int32_t> polygon_counts;  // size = polygon capacity
  int32_t polygon_count = 0;
  double scale = 1.0;
  int16_t printing = 0;
  int32_t vport_left = 0;
  int32_t vport_top = 0;
  int32_t vport_height = 0;
};

extern FakePolygonDevice fake_polygon_device;

// Empties the fake with the given capacities; counts start at -1 so that a
// test sees whether they were written.
void fake_polygon_device_reset(int32_t point_capacity = 16000, int32_t polygon_capacity = 64);
