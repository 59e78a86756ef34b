// Picking a circle, arc, ellipse or elliptical arc under the cursor: the
// cursor, taken into the circle's plane, lies within twice the pick
// tolerance of the outline (an arc only within its sweep); the nearest is
// offered first, and the point is moved onto the circle picked.
#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/circles_through_points.h"
#include "database/entity_ids.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/local_frames.h"
#include "geometry/plane_geometry.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "runtime/paged_store.h"
#include "views/view_state.h"

namespace {

constexpr int32_t kCirclesFound = 1121;    // "Number of Circles found:- "
constexpr int32_t kLocateCircle = 1098;    // "Locate Circle/Arc"
constexpr int32_t kCircleNotFound = 1142;  // "Circle not found"
constexpr int32_t kCountCircles = -9, kConfirmEachCircle = 999;

void selecting_circles(int32_t on) {
  int32_t flag = on;
  set_selecting(flag);
}

// Point p in the current circle frame.
void local_point(int32_t p, double* xyz) {
  int32_t n = p;
  pnt_get(n, xyz[0], xyz[1], xyz[2]);
  CIRLOC(xyz[0], xyz[1], xyz[2]);
}

// The distance of the cursor from circle c's outline, when the cursor lies
// within the circle's sweep; false when it does not or the circle cannot
// be had.
bool distance_from(int32_t c, double x, double y, double z, double& d) {
  const double t2 = 2.0 * XJTOLE.T1;
  int32_t n = c, p1 = 0, p2 = 0, p3 = 0, p4 = 0, zero = 0;
  double ratio = 1.0, centre[3], start[3], r = 0.0;
  CIRCOR(n, p1, p2, p3, p4, zero, ratio, centre[0], centre[1], centre[2], start[0], start[1], start[2], r);
  if (p1 == 0) return false;
  if (p4 == 0) p4 = p3;
  int32_t k = 0;
  CIRTRA(n, k);
  CIRLOC(centre[0], centre[1], centre[2]);
  CIRLOC(start[0], start[1], start[2]);
  double u[3] = {x, y, z};
  CIRLOZ(u[0], u[1], u[2], centre[2]);
  const double q = PTDIS(u[0], u[1], centre[0], centre[1]);
  const bool whole = p3 == 0 || p3 == p2;
  if (p3 == 0) p3 = p2;
  double end[3];
  local_point(p3, end);
  double rho = r;
  if (std::fabs(ratio - 1.0) < 1e-8) {
    if (!whole) {
      double alpha = 0.0, sigma = 0.0;
      PROANG(start[0], start[1], u[0], u[1], centre[0], centre[1], alpha);
      PROANG(start[0], start[1], end[0], end[1], centre[0], centre[1], sigma);
      if (sigma < alpha || std::fabs(sigma) < 1e-20) return false;
      // The radius grows evenly with the angle from the start radius to the end radius.
      rho = r + (PTDIS(centre[0], centre[1], end[0], end[1]) - r) * alpha / sigma;
    }
  } else {
    double axis[3];
    local_point(p4, axis);
    if (!whole) {
      double phi = 0.0, phi0 = 0.0, phi1 = 0.0;
      EANGLE(axis[0], axis[1], u[0], u[1], centre[0], centre[1], phi, ratio);
      EANGLE(axis[0], axis[1], start[0], start[1], centre[0], centre[1], phi0, ratio);
      EANGLE(axis[0], axis[1], end[0], end[1], centre[0], centre[1], phi1, ratio);
      const bool inside = phi1 > phi0 ? phi >= phi0 && phi <= phi1 : phi >= phi0 || phi <= phi1;
      if (!inside) return false;
    }
    const double a = PTDIS(centre[0], centre[1], axis[0], axis[1]), b = a * ratio;
    if (q > a + t2 || q < b - t2) return false;
    double theta = 0.0;
    PROANG(axis[0], axis[1], u[0], u[1], centre[0], centre[1], theta);
    const double e2 = 1.0 - ratio * ratio, c2 = std::cos(theta) * std::cos(theta);
    rho = std::sqrt(std::max(b * b / (1.0 - e2 * c2), 0.0));
  }
  d = std::fabs(q - rho);
  return d <= t2;
}

// Moves the point onto circle c: on the line from its centre through the
// point, at the circle's radius, in its plane.
void onto_circle(int32_t c, double& x, double& y, double& z) {
  int32_t n = c;
  double ratio = 1.0, centre[3], start[3], r = 0.0;
  CIRCPT(n, ratio, centre[0], centre[1], centre[2], start[0], start[1], start[2], r);
  int32_t k = 0;
  CIRTRA(n, k);
  CIRLOC(centre[0], centre[1], centre[2]);
  double p[3] = {x, y, z};
  CIRLOZ(p[0], p[1], p[2], centre[2]);
  if (PTDIS(centre[0], centre[1], p[0], p[1]) < 1e-20) return;
  double a = 0.0, b = 0.0, line_c = 0.0, nx = 0.0, ny = 0.0;
  PROLIN(centre[0], centre[1], p[0], p[1], a, b, line_c);
  SETDIS(a, b, r, centre[0], centre[1], nx, ny);
  double nz = centre[2];
  CIRGLO(nx, ny, nz);
  x = nx;
  y = ny;
  z = nz;
}

}  // namespace

void CIRSL1(int32_t& circle, int32_t& mode, double& x, double& y, double& z, int32_t& cancel) {
  selecting_circles(1);
  const int32_t m = mode, left_out = circle;
  double best = 1e10;
  int32_t best_entry = 1, count = 0;
  mode = 1;
  circle = 0;
  cancel = 0;
  for (int32_t c = 1; c <= XJCONT.highest[kCircle - 1]; ++c) {
    int32_t n = c;
    if (c == left_out || G_CI_INACT(n)) continue;
    double d = 0.0;
    if (!distance_from(c, x, y, z, d)) continue;
    const int32_t i = count;
    if (!add_candidate(c, count)) break;
    if (d < best) {
      best = d;
      circle = c;
      best_entry = i + 1;
    }
  }
  if (count == 0) circle = 0;
  if (m == kCountCircles) {
    circle = -count;
    selecting_circles(0);
    return;
  }
  if (count == 0) {
    selecting_circles(0);
    return;
  }
  if (count > 1 || m == kConfirmEachCircle) {
    candidate_to_front(best_entry);
    if (count > 1) show_count(kCirclesFound, count);
    circle = offer_candidates(kCircle, count, mode, cancel);
    if (circle == 0 && cancel == 0) show_message(kNoSelectionMessage);
    int32_t view = 1;
    SELVP(view);
    if (circle == 0) {
      selecting_circles(0);
      return;
    }
  } else {
    circle = XJDUMY.candidates[0];
  }
  onto_circle(circle, x, y, z);
  selecting_circles(0);
}

void CIRSEL(int32_t& circle, int32_t& key, double& x, double& y, double& z) {
  const int32_t mode = key, left_out = circle;
  for (;;) {
    show_message(kLocateCircle);
    VGTPOI(x, y, z, key);
    if (key != 1) {
      circle = 0;
      return;
    }
    int32_t picked = left_out, m = mode, cancel = 0;
    CIRSL1(picked, m, x, y, z, cancel);
    if (picked != 0) {
      circle = picked;
      return;
    }
    show_error(kCircleNotFound);
  }
}
