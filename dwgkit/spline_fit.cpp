/*
 * Finds a clamped cubic by solving one banded linear system. The spacing gives each fit point a
 * parameter, the parameters give the knots, and basis() evaluated at them fills the equations,
 * which elimination solves for x, y and z together. Each failure leaves both output vectors empty.
 */
#include "dwgkit/spline_fit.h"

#include <array>
#include <cmath>

namespace dwgkit {
namespace {

constexpr int kDegree = 3;

// The four cubic basis functions that do not vanish in knot span j, with
// their first and second derivatives at u (ders[k][i]: k-th derivative of
// N(j-3+i)).
std::array<std::array<double, 4>, 3> basis(const std::vector<double>& U, size_t j, double u) {
  // Basis values lie on and above the diagonal, knot differences below it. Span j must not be
  // empty: each difference used as a divisor covers that span, so none is zero.
  double ndu[4][4] = {};
  double left[4] = {}, right[4] = {};
  ndu[0][0] = 1;
  for (int r = 1; r <= kDegree; ++r) {
    left[r] = u - U[j + 1 - r];
    right[r] = U[j + r] - u;
    double saved = 0;
    for (int s = 0; s < r; ++s) {
      ndu[r][s] = right[s + 1] + left[r - s];  // lower triangle: knot differences
      const double t = ndu[s][r - 1] / ndu[r][s];
      ndu[s][r] = saved + right[s + 1] * t;
      saved = left[r - s] * t;
    }
    ndu[r][r] = saved;
  }
  std::array<std::array<double, 4>, 3> ders{};
  for (int i = 0; i <= kDegree; ++i) ders[0][i] = ndu[i][kDegree];
  // Two rows that swap roles: the coefficients of the previous derivative and those being made
  // from them.
  double a[2][4] = {};
  for (int r = 0; r <= kDegree; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1;
    for (int k = 1; k <= 2; ++k) {
      double d = 0;
      const int rk = r - k, pk = kDegree - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // The bounds keep the divisors below ndu's diagonal. For r = 3, k = 2 they are 1 and 0, so
      // the loop is empty; i = 1 would divide by ndu[2][2], a basis value.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : kDegree - r;
      for (int i = j1; i <= j2; ++i) {
        a[s2][i] = (a[s1][i] - a[s1][i - 1]) / ndu[pk + 1][rk + i];
        d += a[s2][i] * ndu[rk + i][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The factors that differentiating a cubic brings are still to be applied: 3 for the first
  // derivative, 3 * 2 = 6 for the second.
  for (int i = 0; i <= kDegree; ++i) {
    ders[1][i] *= kDegree;
    ders[2][i] *= kDegree * (kDegree - 1);
  }
  return ders;
}

bool given(const Point3& v) { return v.x != 0 || v.y != 0 || v.z != 0; }

}  // namespace

bool cubic_through_fit_points(const std::vector<Point3>& q, KnotSpacing spacing, const Point3& start_tangent,
                              const Point3& end_tangent, std::vector<double>& knots, std::vector<Point3>& controls) {
  knots.clear();
  controls.clear();
  if (q.size() < 2) return false;
  const size_t n = q.size() - 1;
  std::vector<double> u(n + 1, 0.0);
  for (size_t k = 1; k <= n; ++k) {
    const double chord = std::sqrt((q[k].x - q[k - 1].x) * (q[k].x - q[k - 1].x) +
                                   (q[k].y - q[k - 1].y) * (q[k].y - q[k - 1].y) +
                                   (q[k].z - q[k - 1].z) * (q[k].z - q[k - 1].z));
    u[k] = u[k - 1] + (spacing == KnotSpacing::Uniform           ? 1.0
                       : spacing == KnotSpacing::SquareRootChord ? std::sqrt(chord)
                                                                 : chord);
    // Knots must rise strictly, or basis() would meet an empty span. Uniform spacing steps by 1
    // whatever the chord, so equal neighbours pass here.
    if (!(u[k] > u[k - 1]) || !std::isfinite(u[k])) return false;  // equal neighbours, or numbers beyond use
  }
  // Four points give n = 3 and ten knots: u[0] four times, u[1], u[2], then u[3] four times. That
  // is four more than the six control points.
  std::vector<double> U(n + 7);
  for (size_t i = 0; i < 4; ++i) {
    U[i] = u[0];
    U[n + 3 + i] = u[n];
  }
  for (size_t k = 1; k < n; ++k) U[k + 3] = u[k];

  // One equation per control point, row r touching columns r-1, r and r+1:
  // the first point, the start condition, the inner fit points, the end
  // condition, the last point.
  const size_t m = n + 3;
  std::vector<double> sub(m, 0), diag(m, 0), super(m, 0);
  std::vector<Point3> rhs(m);
  // Of the columns span - 3 to span, those outside the band are dropped. At an inner fit point the
  // fourth function is zero anyway, as the point lies on the span's left knot.
  auto put = [&](size_t row, size_t span, const std::array<double, 4>& values) {
    for (size_t i = 0; i < 4; ++i) {
      const size_t col = span - 3 + i;
      if (values[i] == 0) continue;
      if (col + 1 == row) sub[row] = values[i];
      else if (col == row) diag[row] = values[i];
      else if (col == row + 1) super[row] = values[i];
    }
  };
  diag[0] = 1;
  rhs[0] = q[0];
  const auto start = basis(U, 3, u[0]);
  put(1, 3, given(start_tangent) ? start[1] : start[2]);
  if (given(start_tangent)) rhs[1] = start_tangent;
  for (size_t k = 1; k < n; ++k) {
    put(k + 1, k + 3, basis(U, k + 3, u[k])[0]);
    rhs[k + 1] = q[k];
  }
  // Span n + 2 is the last that is not empty; from n + 3 on the knots repeat.
  const auto end = basis(U, n + 2, u[n]);
  put(n + 1, n + 2, given(end_tangent) ? end[1] : end[2]);
  if (given(end_tangent)) rhs[n + 1] = end_tangent;
  diag[n + 2] = 1;
  rhs[n + 2] = q[n];

  // Elimination down the band, then back substitution.
  for (size_t r = 1; r < m; ++r) {
    // Rows are not exchanged, so a zero pivot ends the attempt, with controls still empty.
    if (diag[r - 1] == 0) return false;
    const double f = sub[r] / diag[r - 1];
    diag[r] -= f * super[r - 1];
    rhs[r] = {rhs[r].x - f * rhs[r - 1].x, rhs[r].y - f * rhs[r - 1].y, rhs[r].z - f * rhs[r - 1].z};
  }
  if (diag[m - 1] == 0) return false;
  controls.resize(m);
  // Points at 0 and 3 on a line, without tangents, give controls at 0, 1, 2 and 3.
  for (size_t r = m; r-- > 0;) {
    const Point3 next = r + 1 < m ? controls[r + 1] : Point3{};
    const double s = r + 1 < m ? super[r] : 0;
    controls[r] = {(rhs[r].x - s * next.x) / diag[r], (rhs[r].y - s * next.y) / diag[r],
                   (rhs[r].z - s * next.z) / diag[r]};
  }
  for (const Point3& p : controls)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      controls.clear();
      return false;
    }
  knots = std::move(U);
  return true;
}

}  // namespace dwgkit
