/*
 * Solves small line and plane problems in closed form, guarding divisions and angle tests with
 * fixed tolerances. COLINE and PLAEQX lean on the vector helpers for lengths, angles and
 * normalising, while LINPLA and LLINTX solve their linear equations directly. No state is kept
 * between calls.
 */
#include "geometry/lines_planes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vectors.h"

namespace {

constexpr double kCoincident = 1e-10;     // COLINE: points closer than this coincide
constexpr double kCollinearAngle = 0.001;  // COLINE: radians
constexpr double kParallelPlane = 1e-7;    // LINPLA
constexpr double kParallelSegments = 1e-8;  // LLINTX

bool inside_window(double v, double m, double tmax) { return -m < v && v < tmax; }

}  // namespace

int32_t COLINE(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& x3,
               double& y3, double& z3) {
  double ux, uy, uz, d1;
  NORMV(x1, y1, z1, x2, y2, z2, ux, uy, uz, d1);
  if (d1 < kCoincident) return 1;
  double vx, vy, vz, d2;
  NORMV(x2, y2, z2, x3, y3, z3, vx, vy, vz, d2);
  if (d2 < kCoincident) return 1;
  double t;
  ANGVEC(ux, uy, uz, vx, vy, vz, t);
  // The directions are 1 to 2 and 2 to 3, so a path that doubles back gives an angle near pi, not
  // 0.
  return (t < kCollinearAngle || std::fabs(t - std::numbers::pi) < kCollinearAngle) ? 1 : 0;
}

void PLAEQX(int32_t& ndim, int32_t& nmax, int32_t& n, double* pts, double& a, double& b, double& c,
            double& d, int32_t& k) {
  const int32_t rows = ndim, count = std::min(n, nmax);
  k = 1;
  a = b = c = d = 0.0;
  if (count < 3 || rows < 3) {
    c = 1.0;
    return;
  }
  k = 0;
  auto vertex = [&](int32_t i) { return pts + static_cast<size_t>(i - 1) * rows; };
  double sa = 0.0, sb = 0.0, sc = 0.0;
  for (int32_t i = 1; i <= count; ++i) {
    const double* p = vertex(i);
    const double* q = vertex(i == count ? 1 : i + 1);
    // These sums have the opposite sign to the normal: a counter-clockwise unit square in x, y
    // gives sc = -2, which becomes -1 when normalised and 1 when negated below.
    sa += (p[2] + q[2]) * (q[1] - p[1]);
    sb += (q[2] - p[2]) * (p[0] + q[0]);
    sc += (p[1] + q[1]) * (q[0] - p[0]);
  }
  NORVEC(sa, sb, sc);
  sa = -sa;
  sb = -sb;
  sc = -sc;
  const double* first = vertex(1);
  a = sa;
  b = sb;
  c = sc;
  d = -(sa * first[0] + sb * first[1] + sc * first[2]);
}

void LINPLA(double& a, double& b, double& c, double& d, double& px, double& py, double& pz,
            double& vx, double& vy, double& vz, double& x, double& y, double& z, int32_t& k) {
  k = 1;
  double num = a * px + b * py + c * pz + d;
  double den = a * vx + b * vy + c * vz;
  if (std::fabs(den) < kParallelPlane) return;
  double t = -num / den;
  // Computed in full before x, y, z are written, so the outputs may share variables with p.
  double ix = px + t * vx, iy = py + t * vy, iz = pz + t * vz;
  x = ix;
  y = iy;
  z = iz;
  k = 0;
}

void LLINTX(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3, double& x4,
            double& y4, double& t, double& u, double& x, double& y, double& m, double& tmax,
            int32_t& k) {
  k = 1;
  // Cramer's rule: for (0,0)-(2,0) and (1,-1)-(1,1), det = -4, and both parameters are -2 / -4 =
  // 0.5.
  double det = (y3 - y4) * (x2 - x1) - (x4 - x3) * (y1 - y2);
  if (std::fabs(det) < kParallelSegments) return;
  double tt = ((y3 - y1) * (x4 - x3) + (x3 - x1) * (y3 - y4)) / det;
  double uu = ((y3 - y1) * (x2 - x1) + (x3 - x1) * (y1 - y2)) / det;
  double ix = x1 + tt * (x2 - x1), iy = y1 - tt * (y1 - y2);
  // Copied before t is written, so the window holds even if t shares a variable with m or tmax.
  const double low = m, high = tmax;
  t = tt;
  if (!inside_window(tt, low, high)) return;
  u = uu;
  if (!inside_window(uu, low, high)) return;
  x = ix;
  y = iy;
  k = 0;
}
