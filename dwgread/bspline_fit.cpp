// The B-spline through fit points: a clamped B-spline with chord-length
// knots whose control points interpolate the fit points, the end tangents
// giving the second and the next-to-last control points.
#include <cmath>
#include <vector>

#include "dwgread/entity_coordinates.h"
#include "runtime/paged_store.h"

namespace {

// q holds packed x, y, z triples; i and j count points, not doubles.
double chord(const double* q, int32_t i, int32_t j) { return distance_3d(q + 3 * i, q + 3 * j); }

}  // namespace

// Here m is the index of the last control point, so fit_bspline passes its own count less one. A t
// before or past the knot range ends in the first or last span.
int32_t find_knot_span(int32_t m, int32_t p, double t, const double* knots) {
  if (t == knots[m + 1]) return m;
  int32_t low = p, high = m + 1;
  while (high > low + 1) {
    const int32_t mid = (low + high) / 2;
    if (t < knots[mid])
      high = mid;
    else
      low = mid;
  }
  return low;
}

// Raises the degree in place, one step per j; on success b[r] weighs control point s - p + r. For
// degree 1, a span from 0 to 4 and t = 1, left is 1 and right 3, so b becomes 0.75 and 0.25.
bool bspline_basis(int32_t s, int32_t p, double t, const double* knots, double* b) {
  std::vector<double> left(size_t(p) + 1), right(size_t(p) + 1);
  b[0] = 1.0;
  for (int32_t j = 1; j <= p; ++j) {
    left[j] = t - knots[s + 1 - j];
    right[j] = knots[s + j] - t;
    double saved = 0.0;
    for (int32_t r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      // The difference covers at least knots[s] to knots[s + 1], so it is zero only where that
      // span is empty.
      if (denominator == 0.0) return false;
      const double temp = b[r] / denominator;
      b[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    b[j] = saved;
  }
  return true;
}

// Returns the number of control points, n + 2, for which out needs three doubles each. After a 0,
// out may be partly written.
int32_t fit_bspline(int32_t p, const double* q, double* out, int32_t n, const double t0[3], const double t1[3]) {
  if (n < 2 || p < 1) return 0;
  const int32_t m = n + 2;
  // Knots: four zeros, the chord lengths summed, four ends. A degree whose
  // knots would reach past the fit points has no fit.
  const int32_t knot_count = n + p + 3;
  // The loop below reads fit points up to n + p - 5, so this, in effect p > 4, keeps it inside q.
  if (n + p - 5 > n - 1) return 0;
  std::vector<double> knots(size_t(knot_count), 0.0);
  for (int32_t j = 4; j <= n + p - 2; ++j) knots[j] = knots[j - 1] + chord(q, j - 3, j - 4);
  const int32_t last_middle = n + p - 2 >= 4 ? n + p - 2 : 3;
  const double end = knots[last_middle] + chord(q, n - 1, n - 2);
  for (int32_t j = knot_count - 4; j < knot_count; ++j) knots[j] = end;

  for (int32_t i = 0; i < 3 * m; ++i) out[i] = 0.0;
  // At degree 3 the end derivative is 3 / chord times the first control leg, hence the third. The
  // tangents are used at their given length, and t1 points onward past the end.
  const double first = chord(q, 1, 0) / 3.0, last = chord(q, n - 1, n - 2) / 3.0;
  for (int32_t k = 0; k < 3; ++k) {
    out[k] = q[k];
    out[3 + k] = q[k] + first * t0[k];
    out[3 * (m - 2) + k] = q[3 * (n - 1) + k] - last * t1[k];
    out[3 * (m - 1) + k] = q[3 * (n - 1) + k];
  }
  const int32_t unknowns = n - 2;
  if (unknowns == 0) return m;

  // One row per inner fit point: the curve passes through Q(i+1) at its knot.
  std::vector<double> a(size_t(unknowns) * size_t(unknowns), 0.0);
  std::vector<double> rhs(size_t(unknowns) * 3, 0.0);
  std::vector<double> basis(size_t(p) + 1);
  auto at = [&](int32_t r, int32_t c) -> double& { return a[size_t(r) * size_t(unknowns) + size_t(c)]; };
  for (int32_t i = 0; i < unknowns; ++i) {
    const double t = knots[i + p + 1];
    const int32_t s = find_knot_span(m - 1, p, t, knots.data());
    if (!bspline_basis(s, p, t, knots.data(), basis.data())) return 0;
    for (int32_t k = 0; k < 3; ++k) rhs[3 * i + k] = q[3 * (i + 1) + k];
    for (int32_t j = 0; j <= p; ++j) {
      const int32_t k = s + j - p;
      if (k < 0 || k >= m) continue;
      if (k > 1 && k < m - 2) {
        at(i, k - 2) = basis[j];
      } else {
        // The two control points at each end are already in out, so their share moves to the
        // right-hand side.
        for (int32_t c = 0; c < 3; ++c) rhs[3 * i + c] -= out[3 * k + c] * basis[j];
      }
    }
  }
  // Elimination without pivoting; a zero pivot has no solution.
  for (int32_t j = 0; j < unknowns; ++j) {
    if (at(j, j) == 0.0) return 0;
    for (int32_t r = j + 1; r < unknowns; ++r) {
      const double f = -at(r, j) / at(j, j);
      if (f == 0.0) continue;
      for (int32_t c = j; c < unknowns; ++c) at(r, c) += f * at(j, c);
      for (int32_t c = 0; c < 3; ++c) rhs[3 * r + c] += f * rhs[3 * j + c];
    }
  }
  // Runs from the last row up, because each row reads the later control points from out.
  for (int32_t r = unknowns - 1; r >= 0; --r) {
    for (int32_t c = 0; c < 3; ++c) {
      double sum = rhs[3 * r + c];
      for (int32_t k = r + 1; k < unknowns; ++k) sum -= at(r, k) * out[3 * (k + 2) + c];
      out[3 * (r + 2) + c] = sum / at(r, r);
    }
  }
  for (int32_t i = 0; i < 3 * m; ++i)
    if (!std::isfinite(out[i])) return 0;
  return m;
}

// Heights are fetched but left out: points directly above one another are 0 apart.
double point_distance_2d(int32_t p1, int32_t p2) {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  pnt_get(p1, x1, y1, z1);
  pnt_get(p2, x2, y2, z2);
  return std::hypot(x2 - x1, y2 - y1);
}
