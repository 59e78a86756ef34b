// Picking a line under the cursor: every line within twice the pick
// tolerance of the cursor is a candidate; those about as near as the
// nearest are kept, the shortest of them offered first.
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/store_accessors.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/input_events.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "runtime/paged_store.h"
#include "views/view_state.h"

namespace {

constexpr int32_t kLinesFound = 1120;  // "Number of Lines found:-"
constexpr int32_t kCountMode = -8;

// Per candidate: its distance from the cursor and its squared length.
struct LinePickWork {
  double distance[kPickRoom];
  double length2[kPickRoom];
};
LinePickWork work;

void selecting(int32_t on) {
  int32_t flag = on;
  set_selecting(flag);
}

// The line's ends in view coordinates.
void view_ends(int32_t p1, int32_t p2, double* a, double* b) {
  pnt_get(p1, a[0], a[1], a[2]);
  pnt_get(p2, b[0], b[1], b[2]);
  if (XJM11.view_mode != 0) {
    SCRPTZ(a[0], a[1], a[2]);
    SCRPTZ(b[0], b[1], b[2]);
  }
}

// Collects the candidates; their number.
int32_t collect(double sx, double sy, double t, double& best) {
  const double t2 = t * t;
  int32_t count = 0;
  for (int32_t n = 1; n <= XJCONT.highest[kLine - 1]; ++n) {
    int32_t line = n;
    NSTLIN(line);
    if (G_LAYER_OFF(XJLLAY.layer_word)) continue;
    int32_t p1 = 0, p2 = 0;
    GETLNP(line, p1, p2);
    if (p1 <= 0) continue;
    double a[3], b[3];
    view_ends(p1, std::abs(p2), a, b);
    if (std::max(a[0], b[0]) < sx - t || std::min(a[0], b[0]) > sx + t || std::max(a[1], b[1]) < sy - t ||
        std::min(a[1], b[1]) > sy + t)
      continue;
    const double dx = a[0] - b[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    double d2 = 0.0;
    if (std::fabs(length2) >= 1e-40) {
      const double s = dx * sy + dy * sx - (dx * a[1] + dy * a[0]);
      d2 = s * s / length2;
    } else {
      d2 = (sx - a[0]) * (sx - a[0]) + (sy - a[1]) * (sy - a[1]);
    }
    if (d2 >= t2) continue;
    const double d = std::sqrt(std::max(d2, 0.0));
    const int32_t i = count;
    if (!add_candidate(n, count)) break;
    work.distance[i] = d;
    work.length2[i] = length2;
    if (d <= best) best = d;
  }
  return count;
}

// Keeps the candidates within T of the nearest, in their order, and puts the
// shortest of them first; their number.
int32_t keep_nearest(int32_t count, double best, double near) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (std::fabs(work.distance[i] - best) >= near) continue;
    XJDUMY.candidates[kept] = XJDUMY.candidates[i];
    work.distance[kept] = work.distance[i];
    work.length2[kept] = work.length2[i];
    ++kept;
  }
  int32_t shortest = 0;
  for (int32_t i = 1; i < kept; ++i)
    if (work.length2[i] < work.length2[shortest]) shortest = i;
  candidate_to_front(shortest + 1);
  return kept;
}

}  // namespace

void GGETLN(double& x, double& y, double& z, int32_t& line, int32_t& mode, int32_t& cancel) {
  selecting(1);
  line = 0;
  cancel = 0;
  const double t = 2.0 * XJTOLE.T1, near = XJTOLE.T1;
  double best = t, sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  const int32_t count = collect(sx, sy, t, best);
  if (mode == kCountMode) {
    line = count;
  } else if (count == 1 && mode != kConfirmEach) {
    line = XJDUMY.candidates[0];
  } else if (count > 0) {
    const int32_t kept = keep_nearest(count, best, near);
    if (kept == 1 && mode != kConfirmEach) {
      line = XJDUMY.candidates[0];
    } else {
      if (kept > 1) show_count(kLinesFound, kept);
      int32_t key = 0;
      line = offer_candidates(kLine, kept, key, cancel);
      if (line == 0 && cancel == 0) show_message(kNoSelectionMessage);
    }
  }
  selecting(0);
}
