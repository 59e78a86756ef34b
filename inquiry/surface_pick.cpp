// Picking a surface (filled polygon, hatch area, wipe-out) by pointing
// inside it: its extents must hold the cursor, then its boundary; the
// smallest on the screen is offered first.
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/local_frames.h"
#include "display/plane_boundary.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_aids.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kSelectSurface = 1032;   // "Select Surface by locating inside Surface"
constexpr int32_t kNoSurfaceFound = 1089;  // "No Surface found"
constexpr int32_t kSurfacesFound = 1125;   // "Number of surfaces found:-"
constexpr int32_t kInteractiveSurfacePick = 9, kCountSurfaces = 99, kConfirmEachSurface = 999;
constexpr int32_t kSurfaceMarkers = 6;
constexpr int32_t kAbandoned = 8;

void selecting_surfaces(int32_t on) {
  int32_t flag = on;
  set_selecting(flag);
}

// Whether the cursor (view coordinates) lies inside surface p's boundary.
bool inside_boundary(int32_t p, double sx, double sy) {
  int32_t n = p, mode = kWalkForSelection, count = 0, status = 0;
  VTPLA(n, status);
  if (status != 0) return false;
  XJWP_2(n, mode, count, status);
  if (count < 3) return false;
  TSCRPT(count);
  int32_t crossings = 0;
  return PTIN(count, sx, sy, crossings) == 1;
}

// Collects the surfaces under the cursor but the one left out; their
// number, the entry with the smallest projected extents in best.
int32_t collect(int32_t left_out, double x, double y, double z, int32_t& best) {
  double sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  double best_area = static_cast<double>(1e18f);
  int32_t count = 0;
  best = 1;
  for (int32_t p = 1; p <= XJCONT.highest[kPlane - 1]; ++p) {
    int32_t n = p;
    if (p == left_out || G_PL_INACT(n)) continue;
    GSTPLA(n);
    double ext[6];
    for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
    // The cheap test first; a surface without extents is never pointed at.
    if (ICKSCR(ext, sx, sy) != 0) continue;
    if (!inside_boundary(p, sx, sy)) continue;
    const int32_t i = count;
    if (!add_candidate(p, count)) break;
    double screen[6];
    SCRMAX(ext, screen);
    const double area = std::fabs(screen[0] - screen[1]) * std::fabs(screen[2] - screen[3]);
    if (i == 0 || area < best_area) {
      best_area = area;
      best = i + 1;
    }
  }
  return count;
}

// The interactive locate with the surface markers shown; false when the
// user ended it.
bool locate(double& x, double& y, double& z, int32_t& key) {
  show_message(kSelectSurface);
  DWPLRF();
  pick_aid_state.code = kSurfaceMarkers;
  VGTPOI(x, y, z, key);
  pick_aid_state.code = 0;
  DWPLRF();
  return key <= 2;
}

}  // namespace

void TSCRPT(int32_t& n) {
  double* points = shared_point_buffer();
  for (int32_t i = 0; i < n && i < kSharedPointEntries; ++i) {
    double* p = points + 3 * i;
    if (p[0] <= kBoundarySeparator) continue;
    PLAGLO(p[0], p[1], p[2]);
    SCRPTZ(p[0], p[1], p[2]);
  }
}

void PLASEL(int32_t& plane, double& x, double& y, double& z, int32_t& mode, int32_t& cancel) {
  cancel = 0;
  const int32_t left_out = plane;
  int32_t m = mode;
  for (;;) {
    plane = 0;
    int32_t count = 0, best = 1;
    for (;;) {
      if (m == kInteractiveSurfacePick && !locate(x, y, z, mode)) return;
      count = collect(left_out, x, y, z, best);
      if (m == kCountSurfaces) {
        plane = count;
        return;
      }
      if (count > 0) break;
      if (m >= kGivenPointModes) return;
      show_error(kNoSurfaceFound);
    }
    if (count == 1 && m != kConfirmEachSurface) {
      plane = XJDUMY.candidates[0];
      return;
    }
    candidate_to_front(best);
    if (count > 1) show_count(kSurfacesFound, count);
    for (int32_t i = 0; i < count; ++i) {
      int32_t kind = kPlane, n = XJDUMY.candidates[i], key = 0;
      int32_t id[1] = {IGET_DBASE_ID(kind, n)};
      int32_t dim = 1, one = 1;
      selecting_surfaces(1);
      FLASH_ENT(id, dim, one, one, key);
      selecting_surfaces(0);
      if (key == 1) {
        plane = n;
        return;
      }
      if (key > 2) {
        mode = kAbandoned;
        return;
      }
    }
    show_message(kNoSelectionMessage);
    if (m == kConfirmEachSurface) return;
    // An interactive pick asks for a new position; the given-point modes
    // offer the same candidates again.
    if (m != kInteractiveSurfacePick) m = mode;
  }
}
