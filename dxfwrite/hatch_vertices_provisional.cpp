// PROVISIONAL: dxfwrite/ stand-in: the boundary vertices of a plane for the
// inquiry's vertex list, until the hatch writer that owns this walk is built
// (which replaces this file).
#include <cstdint>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"
#include "runtime/paged_store.h"

namespace {

// Words of this magnitude or more are encoded bulges, not points.
constexpr int32_t kLeastBulge = 350000000;

bool same_vertex(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

void UNPACK_HATCH_VERTS(int32_t& surface, int32_t& count) {
  const int32_t first = count;
  if (count < 0) count = 0;
  // A positive word is a vertex; a negative one is a vertex whose edge word
  // (a bulge, an invisible edge, an arc or a curve) follows it.
  int32_t cell = NSHIFT.plane_base + surface, word = 0, next = 0;
  bool edge_follows = false;
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, word, next);
    if (word == 0) break;
    cell = next;
    if (edge_follows) {
      edge_follows = false;
      continue;
    }
    if (word < 0) edge_follows = true;
    int32_t point = word < 0 ? -word : word;
    if (point >= kLeastBulge) continue;
    if (count >= kMaxListVertices) break;  // the list keeps its first entries
    double* v = XJTMP.xyz[count];
    pnt_get(point, v[0], v[1], v[2]);
    ++count;
  }
  if (count - (first < 0 ? 0 : first) > 3 && count > 1 && same_vertex(XJTMP.xyz[count - 1], XJTMP.xyz[0])) --count;
  XJTMP.count = count;
}
