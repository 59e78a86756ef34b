// The distinct vertices of a plane's boundary, as the plane deleter and the
// display count them.
#include <cstdint>
#include <unordered_set>

#include "database/counters.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/upcalls.h"

namespace {

// Vertex words whose size exceeds this are bulge (arc segment) words.
constexpr int32_t kLargestVertex = 349999999;

int32_t g_vertices[kPlaverMaxVertices];

}  // namespace

const int32_t* plaver_vertices() { return g_vertices; }

void PLAVER(int32_t& n, int32_t& count, int32_t& first, int32_t& work) {
  count = 0;
  first = 0;
  bool collect = n < 0;
  int32_t plane = n < 0 ? -n : n;
  std::unordered_set<int32_t> seen;
  int32_t cell = NSHIFT.plane_base + plane, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    cell = next;
    if (value > kLargestVertex || value < -kLargestVertex) continue;
    int32_t point = value;
    if (point < 1 || G_PTINAC(point) || !seen.insert(point).second) continue;
    if (collect) {
      if (count >= kPlaverMaxVertices) break;
      g_vertices[count] = point;
    }
    if (count == 0) first = point;
    ++count;
  }
}
