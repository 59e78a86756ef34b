// Points along a cubic B-spline: the control points on a clamped uniform knot
// vector (0 repeated k times, 1, 2, ..., n - k, n - k + 1 repeated k times,
// k the order), so that the curve starts at the first control point and ends
// at the last; each parameter evaluated with de Boor's scheme. Fewer than
// four control points lower the order (the DWG and DXF spline reader relies
// on it).
#include <algorithm>

#include "dwgread/upcalls.h"

namespace {

constexpr int32_t kCubicOrder = 4;

// The knot t_j of the clamped uniform vector of n control points and order k.
double knot(int32_t j, int32_t n, int32_t k) {
  if (j < k) return 0.0;
  if (j > n - 1) return double(n - k + 1);
  return double(j - k + 1);
}

// The point at parameter u (0 <= u <= n - k + 1) into p.
void evaluate(const double* control, int32_t n, int32_t k, double u, double p[3]) {
  const double last = double(n - k + 1);
  // The span j with t_j <= u < t_(j+1); the last span takes u = last.
  int32_t span = std::min(int32_t(u), n - k) + k - 1;
  if (u >= last) span = n - 1;
  double d[kCubicOrder][3];
  for (int32_t i = 0; i < k; ++i)
    for (int32_t c = 0; c < 3; ++c) d[i][c] = control[3 * (span - k + 1 + i) + c];
  for (int32_t r = 1; r < k; ++r) {
    for (int32_t i = k - 1; i >= r; --i) {
      const int32_t j = span - k + 1 + i;
      const double lo = knot(j, n, k), hi = knot(j + k - r, n, k);
      const double a = hi > lo ? (u - lo) / (hi - lo) : 0.0;
      for (int32_t c = 0; c < 3; ++c) d[i][c] = (1.0 - a) * d[i - 1][c] + a * d[i][c];
    }
  }
  for (int32_t c = 0; c < 3; ++c) p[c] = d[k - 1][c];
}

}  // namespace

void bspline_points(const double* control, int32_t& n, double* out, int32_t& m) {
  if (n <= 0 || m <= 0) return;
  const int32_t k = std::min(kCubicOrder, n);
  const double last = double(n - k + 1);
  for (int32_t i = 0; i + 1 < m; ++i) evaluate(control, n, k, last * double(i) / double(m - 1), out + 3 * i);
  std::copy(control + 3 * (n - 1), control + 3 * n, out + 3 * (m - 1));
}
