// The extents of the circle record in the buffer (XJCIRC), from points in the
// circle's own plane: the square about a full circle, an arc's end points with
// the axis points it passes, and single points of an ellipse. Each point is
// taken into world coordinates through the circle's frame when one is set.
#include "import/circle_extents.h"

#include "database/entity_records.h"
#include "database/extents.h"
#include "database/local_frames.h"

namespace {

void widen_circle_extents(double x, double y) {
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  double z = 0.0;
  CIRGLO(x, y, z);
  CHKXYM(ext, x, y, z);
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
}

// The quadrant of a point about the centre: 1 to 4 counter-clockwise from
// the +x/+y quadrant; the axes belong to the quadrant they begin.
int32_t quadrant(double dx, double dy) {
  if (dy >= 0.0) return dx >= 0.0 ? 1 : 2;
  return dx < 0.0 ? 3 : 4;
}

}  // namespace

void reset_circle_extents() {
  double ext[6];
  SETMAX(ext);
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
}

void CIRTRA0(double& a, double& b, double& c) {
  double angles[3];
  for (int32_t i = 0; i < 3; ++i) angles[i] = XJCIRC.rec.dbl(circle_word::kFrame + 2 * i);
  if (angles[0] == 0.0 && angles[1] == 0.0 && angles[2] == 0.0 && c == 0.0) {
    XJLOCA.circle_in_use = 0;
    return;
  }
  TRANLA_FROM_ANGS(a, b, c, angles[0], angles[1], angles[2], XJLOCA.circle_inverse, XJLOCA.circle_frame,
                   XJLOCA.circle_in_use);
}

void STO_TO_CIR_EXTENTS(double& x, double& y) { widen_circle_extents(x, y); }

void STO_ELIPS_PT_TO_EXT(double& x, double& y) { widen_circle_extents(x, y); }

void CIRCLE_EXTENTS(double& x, double& y, double& r) {
  reset_circle_extents();
  widen_circle_extents(x + r, y + r);
  widen_circle_extents(x + r, y - r);
  widen_circle_extents(x - r, y - r);
  widen_circle_extents(x - r, y + r);
}

void INCLUDE_AXES_IN_RANGE(double& cx, double& cy, double& r, int32_t& mask) {
  if (mask & 1) widen_circle_extents(cx, cy + r);
  if (mask & 2) widen_circle_extents(cx - r, cy);
  if (mask & 4) widen_circle_extents(cx, cy - r);
  if (mask & 8) widen_circle_extents(cx + r, cy);
}

void ARC_EXTENTS(double& cx, double& cy, double& sx, double& sy, double& ex, double& ey, double& r) {
  reset_circle_extents();
  widen_circle_extents(sx, sy);
  widen_circle_extents(ex, ey);
  // The axes crossed going counter-clockwise from the start's quadrant to the
  // end's (row: start quadrant, column: end quadrant); 0 within one quadrant.
  static constexpr int32_t kAxesPassed[4][4] = {{0, 1, 3, 7}, {14, 0, 2, 6}, {12, 13, 0, 4}, {8, 9, 11, 0}};
  const int32_t qs = quadrant(sx - cx, sy - cy), qe = quadrant(ex - cx, ey - cy);
  int32_t mask = kAxesPassed[qs - 1][qe - 1];
  if (qs == qe) {
    // Within one quadrant the arc passes no axis when the end lies ahead of
    // the start; otherwise it goes all the way round.
    const bool ahead = qs <= 2 ? ex < sx : ex > sx;
    if (ahead) return;
    mask = 15;
  }
  INCLUDE_AXES_IN_RANGE(cx, cy, r, mask);
}
