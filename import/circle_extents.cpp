// The extents of the circle record in the buffer (XJCIRC), from points in the
// circle's own plane: the square about a full circle, an arc's end points with
// the axis points it passes, and single points of an ellipse. Each point is
// taken into world coordinates through the circle's frame when one is set.
#include "import/circle_extents.h"

#include "database/entity_records.h"
#include "database/extents.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "geometry/extents_widen.h"
#include "geometry/matrices.h"

namespace {

void load_circle_extents(double* ext) {
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
}

void store_circle_extents(const double* ext) {
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
}

// Extents ext widened by plane point (x, y) taken to world: CIRGLO and
// CHKXYM, spelled out for the four to six points of every circle and arc.
void widen(double* ext, double x, double y) {
  double z = 0.0;
  if (XJLOCA.circle_in_use != 0) DOTV4M(XJLOCA.circle_frame, x, y, z);
  widen_extents(ext, x, y, z);
}

void widen_circle_extents(double x, double y) {
  double ext[6];
  load_circle_extents(ext);
  widen(ext, x, y);
  store_circle_extents(ext);
}

void include_axes(double* ext, double cx, double cy, double r, int32_t mask) {
  if (mask & 1) widen(ext, cx, cy + r);
  if (mask & 2) widen(ext, cx - r, cy);
  if (mask & 4) widen(ext, cx, cy - r);
  if (mask & 8) widen(ext, cx + r, cy);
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
  store_circle_extents(ext);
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

// The extents are gathered in a local copy and stored in the record once.
void CIRCLE_EXTENTS(double& x, double& y, double& r) {
  double ext[6];
  SETMAX(ext);
  widen(ext, x + r, y + r);
  widen(ext, x + r, y - r);
  widen(ext, x - r, y - r);
  widen(ext, x - r, y + r);
  store_circle_extents(ext);
}

void INCLUDE_AXES_IN_RANGE(double& cx, double& cy, double& r, int32_t& mask) {
  double ext[6];
  load_circle_extents(ext);
  include_axes(ext, cx, cy, r, mask);
  store_circle_extents(ext);
}

void ARC_EXTENTS(double& cx, double& cy, double& sx, double& sy, double& ex, double& ey, double& r) {
  double ext[6];
  SETMAX(ext);
  widen(ext, sx, sy);
  widen(ext, ex, ey);
  // The axes crossed going counter-clockwise from the start's quadrant to the
  // end's (row: start quadrant, column: end quadrant); 0 within one quadrant.
  static constexpr int32_t kAxesPassed[4][4] = {{0, 1, 3, 7}, {14, 0, 2, 6}, {12, 13, 0, 4}, {8, 9, 11, 0}};
  const int32_t qs = quadrant(sx - cx, sy - cy), qe = quadrant(ex - cx, ey - cy);
  int32_t mask = kAxesPassed[qs - 1][qe - 1];
  if (qs == qe) {
    // Within one quadrant the arc passes no axis when the end lies ahead of
    // the start; otherwise it goes all the way round.
    const bool ahead = qs <= 2 ? ex < sx : ex > sx;
    if (!ahead) mask = 15;
  }
  include_axes(ext, cx, cy, r, mask);
  store_circle_extents(ext);
}
