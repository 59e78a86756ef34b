/*
 * Answers the point snap, text size and arrowhead queries from the settable locate world.
 */
#include <cmath>

#include "graphics/fakes/locate_fakes.h"
#include "graphics/upcalls.h"

void GGETPT(double& x, double& y, double& z, int32_t& point, float& factor) {
  FakeLocateWorld& w = fake_locate_world();
  point = 0;
  // A factor of 2 with a snap_distance of 3 reaches 3 units.
  double best = w.snap_distance * factor / 2.0f;
  for (const FakeSnapPoint& p : w.points) {
    const double d = std::hypot(p.x - x, p.y - y);
    // A point exactly at the limit still snaps, and of two equally near points the later one wins.
    if (d <= best) {
      best = d;
      point = p.number;
    }
  }
  // Without a snap the caller's coordinates stay untouched.
  for (const FakeSnapPoint& p : w.points) {
    if (p.number != point || point == 0) continue;
    x = p.x;
    y = p.y;
    z = p.z;
  }
}
void measure_text_size(double& size) { size = fake_locate_world().text_size; }
int32_t get_arrow_head() { return fake_locate_world().arrow_head; }
