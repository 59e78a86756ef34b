// Where one straight segment crosses a fence (an open polyline), ordered
// along the segment: the circle drawer's selection test, the clipped
// character strokes and the plane symbol fills use it.
//
// The fence is an open polyline (a closed one repeats its first vertex); a
// crossing needs 0 < t < 1 along the segment and 0 < u < 1 along the edge,
// so touching an end of the segment or of an edge does not count, and
// parallel edges give none. Two crossings within 1e-5 of each other along the
// segment are a touch and are both dropped.
#include <algorithm>
#include <cmath>

#include "text/upcalls.h"

namespace {

constexpr int32_t kMaxCrossings = 400;
constexpr double kParallel = static_cast<double>(1e-8f);
constexpr double kTouch = static_cast<double>(1e-5f);

}  // namespace

void INTSC0(int32_t& n, const double* fence, double& x1, double& y1, double& x2, double& y2, double* hits,
            int32_t& capacity, int32_t& nhits) {
  nhits = 0;
  auto X = [fence](int32_t i) { return fence[3 * (i - 1)]; };
  auto Y = [fence](int32_t i) { return fence[3 * (i - 1) + 1]; };
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  const double dx = x2 - x1, dy = y1 - y2;
  // Vertices wholly beside the segment's box, one test per side.
  const auto beside = [&](int32_t side, int32_t i) {
    switch (side) {
      case 0: return X(i) < xmin;
      case 1: return X(i) > xmax;
      case 2: return Y(i) < ymin;
      default: return Y(i) > ymax;
    }
  };
  double t_values[kMaxCrossings];
  int32_t count = 0;
  int32_t i = 1;
  while (i < n) {
    for (int32_t side = 0; side < 4 && i < n; ++side) {
      if (!(beside(side, i) && beside(side, i + 1))) continue;
      ++i;
      while (i < n && beside(side, i + 1)) ++i;
    }
    if (i >= n) break;
    const double ey = Y(i) - Y(i + 1), ex = X(i + 1) - X(i);
    const double det = ey * dx - dy * ex;
    if (std::fabs(det) >= kParallel) {
      const double a = X(i) - x1, b = Y(i) - y1;
      const double t = (ey * a + ex * b) / det;
      const double u = (dy * a + dx * b) / det;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0 && count < kMaxCrossings) t_values[count++] = t;
    }
    ++i;
  }
  // The caller's table holds capacity pairs: crossings beyond it are left out.
  const auto write = [&](double t) {
    if (nhits >= capacity) return;
    hits[2 * nhits] = x1 + t * dx;
    hits[2 * nhits + 1] = y1 - t * dy;
    ++nhits;
  };
  if (count == 1) {
    write(t_values[0]);
    return;
  }
  std::sort(t_values, t_values + count);
  for (int32_t j = 0; j < count;) {
    if (j + 1 < count && t_values[j + 1] - t_values[j] < kTouch) {
      j += 2;
      continue;
    }
    write(t_values[j]);
    ++j;
  }
}
