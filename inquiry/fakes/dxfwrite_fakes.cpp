// Test fake of the hatch writer's boundary walk: the vertices set for the
// surface are appended to the vertex list after the count given.
#include "inquiry/fakes/report_fakes.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"

void UNPACK_HATCH_VERTS(int32_t& surface, int32_t& count) {
  inquiry_report_fakes().unpack_calls.emplace_back(surface, count);
  for (const auto& v : inquiry_report_fakes().boundaries[surface]) {
    if (count >= kMaxListVertices) break;
    for (int32_t k = 0; k < 3; ++k) XJTMP.xyz[count][k] = v[k];
    ++count;
  }
  XJTMP.count = count;
}
