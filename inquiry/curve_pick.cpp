// Picking a curve under the cursor: curves whose extents come within three
// times the pick tolerance are generated in the drawer's pick mode, which
// tests each segment against twice the tolerance.
#include <algorithm>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/local_frames.h"
#include "display/curves.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "graphics/input_events.h"
#include "graphics/locate.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "views/view_state.h"

namespace {

constexpr int32_t kSelectCurve = 2307;  // "Select Curve"
constexpr int32_t kNoCurveFound = 1283;  // "No Curve Found"
constexpr int32_t kInteractiveCurvePick = 0, kCountCurves = 997, kConfirmEachCurve = 999;

void selecting_curves(int32_t on) {
  int32_t flag = on;
  set_selecting(flag);
}

// Whether the curve's extents come within 3T of the cursor (or it has none).
bool extents_near(int32_t c, double sx, double sy) {
  int32_t n = c;
  GSTCUR(n);
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCURV.rec.dbl(curve_word::kExtents + 2 * i);
  const double t = XJTOLE.T1;
  XJTOLE.T1 = 3.0 * t;
  const int32_t under = ICKSCR(ext, sx, sy);
  XJTOLE.T1 = t;
  return under != 1;
}

// Generates curve c in the drawer's pick mode: whether a segment passes
// within 2T of the cursor.
bool segment_near(int32_t c, double x, double y, double z) {
  XjCumdBlock& m = XJCUMD;
  m.curve_pick_hit = 0;
  int32_t n = c, type = 0;
  CURTYP(n, type);
  double p[3] = {x, y, z};
  if ((type >= -1 && type <= 5) || type >= 11) {
    VTCUV(n);
    CUVLOC(p[0], p[1], p[2]);
    m.curve_pick_project = 0;
  } else {
    SCRPTZ(p[0], p[1], p[2]);
    m.curve_pick_project = 1;
  }
  std::copy(p, p + 3, m.curve_pick_point);
  const double t = XJTOLE.T1;
  XJTOLE.T1 = 2.0 * t;
  int32_t mode = 0, stop = 0;
  XJWC1(n, mode, stop);
  XJTOLE.T1 = t;
  return m.curve_pick_hit != 0;
}

// Collects the curves near the cursor; their number.
int32_t collect(double x, double y, double z) {
  double sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  XjCumdBlock& m = XJCUMD;
  m.curve_pick_test = 1;
  int32_t count = 0;
  for (int32_t c = 1; c <= XJCONT.highest[kCurve - 1]; ++c) {
    int32_t n = c;
    if (G_CU_INACT(n)) continue;
    if (!extents_near(c, sx, sy)) continue;
    if (!segment_near(c, x, y, z)) continue;
    if (!add_candidate(c, count)) break;
  }
  m.curve_pick_test = 0;
  m.curve_pick_project = 0;
  m.curve_pick_hit = 0;
  return count;
}

}  // namespace

void CURSL0(int32_t& curve, double& x, double& y, double& z, int32_t& mode, int32_t& cancel) {
  selecting_curves(1);
  cancel = 0;
  const int32_t m = mode;
  for (;;) {
    if (m == kInteractiveCurvePick) show_message(kSelectCurve);
    curve = 0;
    mode = 1;
    if (m < 1) {
      VGTPOI(x, y, z, mode);
      if (mode > 2) break;
    }
    const int32_t count = collect(x, y, z);
    if (count == 0) {
      if (m < kGivenPointModes) {
        show_error(kNoCurveFound);
        continue;
      }
      break;
    }
    if (m == kCountCurves) {
      curve = count;
      break;
    }
    if (count == 1 && m != kConfirmEachCurve) {
      curve = XJDUMY.candidates[0];
      break;
    }
    curve = offer_candidates(kCurve, count, mode, cancel);
    if (curve != 0 || cancel == 1 || m > 0) break;
  }
  selecting_curves(0);
}

void CURSEL(int32_t& curve, int32_t& key) {
  key = 0;
  double x = 0.0, y = 0.0, z = 0.0;
  int32_t cancel = 0;
  CURSL0(curve, x, y, z, key, cancel);
}
