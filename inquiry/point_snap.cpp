// Snapping to the drawing point nearest a located position: the search that
// every point prompt, rubber band and picker uses.
#include "inquiry/point_snap.h"

#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/link_cells.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/paged_store.h"
#include "views/view_state.h"

namespace {
// CKPTLK: every entity that uses the point is absent (inactive or hidden).
constexpr int32_t kOnlyAbsentUsers = 1;
// A tolerance factor of 0 asks for a coincident point.
constexpr float kCoincidentFactor = 1.0e-6f;
// With the filter set: the planes that use point p go into XJDUMY; false
// when there are none.
bool used_by_planes(int32_t p) {
  XJDUMY.plane_count = 0;
  int32_t head = p, room = kSnapPlaneRoom, planes_only = 1;
  POINTR(head, XJDUMY.planes, room, planes_only, XJDUMY.plane_count);
  return XJDUMY.plane_count > 0;
}
}  // namespace

XjDumyBlock XJDUMY;

void GGETPT(double& x, double& y, double& z, int32_t& point, float& factor) {
  point = 0;
  double uc = 0, vc = 0;
  SCRPTY(x, y, z, uc, vc);
  const double window = XJTOLE.T1 * static_cast<double>(factor == 0.0f ? kCoincidentFactor : factor);
  int32_t found = 0;
  double nearest = 0;
  // Newest points first; on equal distances the newer point stays.
  for (int32_t p = XJCONT.highest[kPoint - 1]; p >= 1; --p) {
    double px = 0, py = 0, pz = 0, u = 0, v = 0;
    pnt_get(p, px, py, pz);
    SCRPTY(px, py, pz, u, v);
    if (std::fabs(uc - u) > window || std::fabs(vc - v) > window) continue;
    int32_t links = 0;
    CKPTLK(p, links);
    if (links == kOnlyAbsentUsers) continue;
    if (XJDUMY.filter != 0 && !used_by_planes(p)) continue;
    const double d = PTDIS(u, v, uc, vc);
    if (found == 0 || d < nearest) {
      found = p;
      nearest = d;
    }
  }
  if (found == 0) return;
  point = found;
  pnt_get(found, x, y, z);
  XJPLST.XLOC = x;
  XJPLST.YLOC = y;
  XJPLST.ZLOC = z;
}
