#include "graphics/fakes/locate_fakes.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"

void GETPCV(int32_t& point, double& x, double& y, double& z) {
  // An unknown number leaves the origin; of duplicates, the last one counts.
  x = y = z = 0.0;
  for (const FakeSnapPoint& p : fake_locate_world().curve_points) {
    if (p.number != point) continue;
    x = p.x;
    y = p.y;
    z = p.z;
  }
}
void STOREC(int32_t& count, double& x, double& y, double& z, int32_t& overflow) {
  auto& buffer = fake_locate_world().buffer;
  // The caller's count rules: a smaller one drops later points, so 0 starts a new curve.
  buffer.resize(static_cast<size_t>(count));
  buffer.push_back({x, y, z});
  ++count;
  overflow = 0;
}
// Draws the buffered points as straight segments and logs them.
void SPLIN(int32_t& count, int32_t& type, int32_t&) {
  FakeLocateWorld& w = fake_locate_world();
  w.buffer.resize(static_cast<size_t>(count));
  w.curves.push_back(w.buffer);
  w.curve_types.push_back(type);
  for (int32_t i = 0; i < count; ++i) {
    double x = w.buffer[i][0], y = w.buffer[i][1], z = w.buffer[i][2];
    if (i == 0)
      MOVEA3(x, y, z);
    else
      DRAWA0(x, y, z);
  }
  int32_t normal = 0;
  LINMOD(normal);
}
