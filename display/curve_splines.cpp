// Bezier curves (Bernstein form) and clamped uniform B-splines (Cox-de Boor
// basis) of the control points in curve_point_buffer, evaluated at evenly
// spaced parameters and handed to the output stage.
#include <algorithm>
#include <cmath>

#include "display/curves.h"
#include "display/upcalls.h"
#include "geometry/plane_geometry.h"

namespace {

// The most steps of a Bezier curve (and of a B-spline's points): far more
// than a curve on screen needs at the fine step. A damaged drawing's curve
// reaching far beyond the drawing took ten times as many evaluations each
// time it was drawn.
constexpr int32_t kMaxSplineSteps = 100000;

double polygon_length(int32_t count) {
  double L = 0.0;
  for (int32_t i = 1; i < count; ++i) {
    CurveEntry a = XJTMP2.entry(i), b = XJTMP2.entry(i + 1);
    L += PTDIS(a.x, a.y, b.x, b.y);
  }
  return L;
}

void emit_point(int32_t s, double x, double y, int32_t flag) {
  double z = 0.0;
  if (s == 0) {
    int32_t mode = 1;
    CURSTA(mode, x, y, z);
  } else {
    DRWSEG(x, y, z, flag);
  }
}

int32_t steps_of(double L, double step) {
  if (step <= 0.0) return 100;  // no view scale yet
  return step_count(L, step, kMaxSplineSteps);
}

// Knot t(i) of the open uniform knot vector of order k over control points
// 1..n + 1 (as KNOTT gives it, without the block).
inline double knot(int32_t i, int32_t k, int32_t n) {
  if (i < k) return 0.0;
  if (i <= n) return i - k + 1;
  return n - k + 2;
}

// The basis functions of order k that are non-zero at u in the knot span
// [t(span), t(span + 1)): N(span - k + 2 .. span + 1, k) into values[0..k-1].
void span_basis(double u, int32_t span, int32_t k, int32_t n, double* values) {
  double left[kBasisOrders + 1], right[kBasisOrders + 1];
  values[0] = 1.0;
  for (int32_t j = 1; j < k; ++j) {
    left[j] = u - knot(span + 1 - j, k, n);
    right[j] = knot(span + j, k, n) - u;
    double saved = 0.0;
    for (int32_t r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      const double term = denominator != 0.0 ? values[r] / denominator : 0.0;
      values[r] = saved + right[r + 1] * term;
      saved = left[j - r] * term;
    }
    values[j] = saved;
  }
}

}  // namespace

double COMB(int32_t& n, int32_t& k) {
  double c = 1.0;
  if (k != 0 && k != n)
    for (int32_t j = 1; j <= n - k; ++j) c = c * (k + j) / j;
  return c;
}

void BEZIER(int32_t& type, int32_t& count) {
  if (count < 2 || count > kMaxBezierPoints) return;
  int32_t n = count - 1;
  double binomial[kMaxBezierPoints];
  for (int32_t k = 0; k <= n / 2; ++k) {
    binomial[k] = COMB(n, k);
    binomial[n - k] = binomial[k];
  }
  const double L = polygon_length(count);
  if (type == 3) TANGB(count);
  int32_t m = std::max(steps_of(L, XJCUMD.curve_fine_step), 1);
  int32_t flag = 0;
  if (export_running() != 0 && m < count) {
    m = count;
    flag = 1;
  }
  double tp[kMaxBezierPoints], up[kMaxBezierPoints];
  for (int32_t s = 0; s <= m; ++s) {
    const double t = static_cast<double>(s) / m, v = 1.0 - t;
    tp[0] = up[0] = 1.0;
    for (int32_t k = 1; k <= n; ++k) {
      tp[k] = tp[k - 1] * t;
      up[k] = up[k - 1] * v;
    }
    double x = 0.0, y = 0.0;
    for (int32_t k = 0; k <= n; ++k) {
      const double B = binomial[k] * up[n - k] * tp[k];
      const CurveEntry& e = XJTMP2.entry(k + 1);
      x += B * e.x;
      y += B * e.y;
    }
    emit_point(s, x, y, flag);
  }
}

int32_t KNOTT(int32_t& i) {
  const int32_t k = XJBCUR.k, n = XJBCUR.n;
  if (i < k) return 0;
  if (i <= n) return i - k + 1;
  return n - k + 2;
}

void CAL(double& u, int32_t& k, int32_t& n) {
  for (int32_t i = 0; i <= n + k + 1 && i + 1 <= kBasisRows; ++i) {
    int32_t a = i, b = i + 1;
    XJTMP2.n(i + 1, 1) = KNOTT(a) <= u && u < KNOTT(b) ? 1.0 : 0.0;
  }
  for (int32_t j = 2; j <= k; ++j) {
    for (int32_t i = 0; i <= n + k + 2 - j && i + 2 <= kBasisRows; ++i) {
      int32_t ti = i, tj1 = i + j - 1, tj = i + j, ti1 = i + 1;
      const double d1 = KNOTT(tj1) - KNOTT(ti), d2 = KNOTT(tj) - KNOTT(ti1);
      double value = 0.0;
      if (d1 != 0.0) value += (u - KNOTT(ti)) * XJTMP2.n(i + 1, j - 1) / d1;
      if (d2 != 0.0) value += (KNOTT(tj) - u) * XJTMP2.n(i + 2, j - 1) / d2;
      XJTMP2.n(i + 1, j) = value;
    }
  }
}

void BSPLN1(double& x, double& y, double& u, int32_t& n, int32_t& k) {
  XJBCUR.k = k;
  XJBCUR.n = n;
  const double end = n - k + 2;
  x = y = 0.0;
  if (std::fabs(u - end) < 1e-6 || u >= end) {
    // The curve ends exactly on its last control point.
    x = XJTMP2.entry(n + 1).x;
    y = XJTMP2.entry(n + 1).y;
    return;
  }
  // The knot span of u: t(span) <= u < t(span + 1), span in k - 1 .. n.
  int32_t span = k - 1 + static_cast<int32_t>(std::floor(std::max(u, 0.0)));
  span = std::min(std::max(span, k - 1), n);
  double values[kBasisOrders];
  span_basis(u, span, k, n, values);
  for (int32_t r = 0; r < k; ++r) {
    const CurveEntry& e = XJTMP2.entry(span - k + 2 + r);
    x += values[r] * e.x;
    y += values[r] * e.y;
  }
}

void BSPLIN(int32_t& mode, int32_t& degree, int32_t& count) {
  if (count < 2) return;
  // A spline of fewer control points than its order is drawn at the highest
  // order its points allow.
  int32_t k = std::min(degree + 1, count), n = count - 1;
  if (k < 2 || k > kBasisOrders || count + k > kBasisRows - 1) return;
  CurveEntry a = XJTMP2.entry(1), b = XJTMP2.entry(count);
  const bool exporting = export_running() != 0;
  const double L = exporting ? polygon_length(count) : PTDIS(a.x, a.y, b.x, b.y);
  if (mode == 5) TANGB(count);
  const int32_t per = std::min(steps_of(L, XJCUMD.curve_fine_step) + 1, 20);
  XJCUMD.curve_length = 0.0;
  const int32_t total = per * count;
  const int32_t flag = exporting && 2.0 * XJCUMD.curve_step * total > L ? 1 : 0;
  const double range = n - k + 2;
  for (int32_t s = 0; s <= total; ++s) {
    double u = range * s / total, x = 0.0, y = 0.0;
    BSPLN1(x, y, u, n, k);
    emit_point(s, x, y, flag);
  }
}
