// Screen extents of entity boxes and the pick tests against them.
#include "geometry/pick_tests.h"

#include <cmath>

#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "runtime/pixel_size.h"

double pick_corners[8][3];

namespace {

// A box whose x max lies below this has no extents (unset is -1e20).
constexpr double kNoExtents = -9999999827968.0;

bool has_extents(const double* ext) { return !(ext[0] < kNoExtents); }

// Fills the corner table from the bounds and projects every corner.
void project_corners(double mx_, double mn_x, double my_, double mn_y, double mz_, double mn_z) {
  const double xs[8] = {mx_, mx_, mx_, mx_, mn_x, mn_x, mn_x, mn_x};
  const double ys[8] = {my_, my_, mn_y, mn_y, my_, my_, mn_y, mn_y};
  const double zs[8] = {mz_, mn_z, mn_z, mz_, mz_, mn_z, mn_z, mz_};
  for (int i = 0; i < 8; ++i) {
    double* c = pick_corners[i];
    c[0] = xs[i];
    c[1] = ys[i];
    c[2] = zs[i];
    // SCRPTZ, written out (the same arithmetic).
    if (XJM11.view_mode == 0) {
      c[2] -= XJM11.default_distance;
      continue;
    }
    const double* t = XJM11.view_matrix;
    const double px = c[0], py = c[1], pz = c[2];
    c[0] = t[0] * px + t[1] * py + t[2] * pz + t[3];
    c[1] = t[4] * px + t[5] * py + t[6] * pz + t[7];
    c[2] = t[8] * px + t[9] * py + t[10] * pz + t[11];
  }
}

// Screen box (with depth when depth is true) of the projected corners.
void corner_box(double* screen, bool depth) {
  screen[0] = -1e19;
  screen[1] = 1e20;
  screen[2] = -1e19;
  screen[3] = depth ? 1e120 : 1e20;
  if (depth) {
    screen[4] = -1e19;
    screen[5] = 1e120;
  }
  for (const double* c : pick_corners) {
    screen[0] = std::fmax(screen[0], c[0]);
    screen[1] = std::fmin(screen[1], c[0]);
    screen[2] = std::fmax(screen[2], c[1]);
    screen[3] = std::fmin(screen[3], c[1]);
    if (depth) {
      screen[4] = std::fmax(screen[4], c[2]);
      screen[5] = std::fmin(screen[5], c[2]);
    }
  }
}

// Crossing-number count of (px, py) against n points.
int32_t crossings(const double* pts, int32_t n, double px, double py) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    double xi = pts[2 * i], yi = pts[2 * i + 1];
    double xj = pts[2 * j], yj = pts[2 * j + 1];
    if ((xi < px && xj < px) || yi == yj) continue;
    double lower = std::fmin(yi, yj), upper = std::fmax(yi, yj);
    if (py < lower || py >= upper) continue;
    double cross_x = xi + (xj - xi) / (yj - yi) * (py - yi);
    if (px <= cross_x) ++count;
  }
  return count;
}

// Unit vector from (x, y); false for a zero vector.
bool unit2(double x, double y, double* u) {
  double len = std::hypot(x, y);
  if (len <= 0.0) return false;
  u[0] = x / len;
  u[1] = y / len;
  return true;
}

}  // namespace

void SCRMAX(double* ext, double* screen) {
  if (XJM11.view_mode != 0 && has_extents(ext)) {
    project_corners(ext[0], ext[1], ext[2], ext[3], ext[4], ext[5]);
    corner_box(screen, false);
    return;
  }
  for (int i = 0; i < 4; ++i) screen[i] = ext[i];
}

void SCRMA3(double* ext, double* screen) {
  if (XJM11.view_mode != 0 && has_extents(ext)) {
    project_corners(ext[0], ext[1], ext[2], ext[3], ext[4], ext[5]);
    corner_box(screen, true);
    return;
  }
  for (int i = 0; i < 6; ++i) screen[i] = ext[i];
}

void SCRMA1(double* ext, double* screen) {
  double d = pick_distance();
  double g[6] = {ext[0] + d, ext[1] - d, ext[2] + d, ext[3] - d, ext[4] + d, ext[5] - d};
  if (XJM11.view_mode != 0 && has_extents(ext)) {
    project_corners(g[0], g[1], g[2], g[3], g[4], g[5]);
    corner_box(screen, false);
    return;
  }
  for (int i = 0; i < 4; ++i) screen[i] = g[i];
}

int32_t ICKSCR(double* ext, double& px, double& py) {
  if (!has_extents(ext)) return -1;
  double screen[4];
  SCRMA1(ext, screen);
  if (px < screen[1] || px > screen[0] || py < screen[3] || py > screen[2]) return 1;
  if (XJM11.view_mode == 0) return 0;
  // Top, x max side, x min side, y max side, y min side (corner numbers).
  static const int kFaces[5][4] = {{1, 4, 8, 5}, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {4, 3, 7, 8}};
  for (const auto& face : kFaces) {
    double pts[8];
    for (int k = 0; k < 4; ++k) {
      pts[2 * k] = pick_corners[face[k] - 1][0];
      pts[2 * k + 1] = pick_corners[face[k] - 1][1];
    }
    int32_t n = 4, count = 0;
    if (PTINB1(pts, n, px, py, count) == 1) return 0;
  }
  return 1;
}

int32_t PTINB1(double* points, int32_t& n, double& px, double& py, int32_t& count) {
  count = n > 0 ? crossings(points, n, px, py) : 0;
  return count % 2 == 1 ? 1 : 0;
}

int32_t PTINB2(double* corners, double& px, double& py, int32_t& count) {
  double dx = 0.0, dy = 0.0;
  GET_PIXEL_SIZE(dx, dy);
  double w = 4.0 * dx;
  // Grow along the outline's own directions: u along the baseline, v up the
  // side. A text of no width or height still gets a box of w around it.
  double u[2], v[2];
  bool has_u = unit2(corners[2] - corners[0], corners[3] - corners[1], u) ||
               unit2(corners[4] - corners[6], corners[5] - corners[7], u);
  bool has_v = unit2(corners[6] - corners[0], corners[7] - corners[1], v) ||
               unit2(corners[4] - corners[2], corners[5] - corners[3], v);
  if (!has_u && !has_v) {
    u[0] = 1.0, u[1] = 0.0;
  }
  if (!has_u && has_v) u[0] = v[1], u[1] = -v[0];
  if (!has_v) v[0] = -u[1], v[1] = u[0];
  // Corner k moves by su * w * u + sv * w * v.
  static const double kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  double grown[8];
  for (int k = 0; k < 4; ++k) {
    grown[2 * k] = corners[2 * k] + w * (kSigns[k][0] * u[0] + kSigns[k][1] * v[0]);
    grown[2 * k + 1] = corners[2 * k + 1] + w * (kSigns[k][0] * u[1] + kSigns[k][1] * v[1]);
  }
  int32_t n = 4;
  return PTINB1(grown, n, px, py, count);
}
