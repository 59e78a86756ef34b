// Bezier curves (Bernstein form) and B-splines of the control points in
// curve_point_buffer, evaluated at evenly spaced parameters and handed to
// the output stage. A B-spline is traced as its chain of Bezier pieces (as
// stored, or made from a clamped uniform B-spline's control points), each
// piece cut into as many chords as keep it within half a pixel, so
// that a spline small on screen gets few chords, all on the curve; its
// measured length is the curve's own, by quadrature.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/local_frames.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "geometry/bezier_pieces.h"
#include "geometry/extents_widen.h"
#include "geometry/plane_geometry.h"
#include "runtime/pixel_size.h"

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

// The distance a chord may lie from the curve: half a pixel, or,
// without a view scale, a thousandth of the curve's size.
double chord_tolerance(const std::vector<double>& points) {
  double dx = 0.0, dy = 0.0;
  GET_PIXEL_SIZE(dx, dy);
  if (std::isfinite(dx) && dx > 0.0) return 0.5 * dx;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    for (size_t c = 0; c < 2; ++c) {
      lo[c] = std::min(lo[c], points[i + c]);
      hi[c] = std::max(hi[c], points[i + c]);
    }
  const double size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  return size > 0.0 ? size * 1e-3 : 1.0;
}

}  // namespace

void draw_bspline_pieces(int32_t& mode, int32_t& degree, int32_t& count, int32_t chain) {
  if (count < 2) return;
  if (mode == 5) TANGB(count);
  static std::vector<double> points;
  points.clear();
  for (int32_t i = 1; i <= count; ++i) {
    const CurveEntry& e = XJTMP2.entry(i);
    points.insert(points.end(), {e.x, e.y, 0.0});
  }
  int32_t d = std::max(degree, 1);
  if (chain != 0) {
    // A chain cut short keeps its whole pieces.
    if (count < d + 1) d = count - 1;
    points.resize(3 * size_t(1 + d * ((count - 1) / d)));
  } else {
    // A spline of fewer control points than its order is drawn at the
    // highest degree its points allow.
    d = std::min(d, count - 1);
    BezierChain pieces = bezier_chain(d, clamped_uniform_knots(count, d), points, {}, 0.0);
    if (pieces.degree < 1) return;
    points.swap(pieces.points);
  }
  const int32_t total = int32_t(points.size() / 3), piece_count = (total - 1) / d;
  const double tolerance = chord_tolerance(points);
  const int32_t most = std::max(kMaxSplineSteps / std::max(piece_count, 1), 1);
  XJCUMD.curve_length = 0.0;
  emit_point(0, points[0], points[1], 0);
  // The start widens the curve's extents as the points drawn to do.
  double w[3] = {points[0], points[1], 0.0};
  if (XJLOCA.curve_in_use != 0) curve_frame_product(XJLOCA.curve_frame, w[0], w[1], w[2]);
  ::widen_extents(XJCUMD.extents, w[0], w[1], w[2]);
  for (int32_t start = 0; start + d < total; start += d) {
    const double* piece = points.data() + 3 * start;
    const int32_t m = std::min(bezier_piece_chords(piece, d, tolerance), most);
    for (int32_t k = 1; k <= m; ++k) {
      double p[3];
      if (k == m)
        std::copy(piece + 3 * d, piece + 3 * d + 3, p);
      else
        bezier_point(piece, d, double(k) / m, p);
      emit_point(1, p[0], p[1], 0);
    }
  }
  // Measured: the curve's own length, not its chords'.
  if (XJCUMD.curve_draw == 0) XJCUMD.curve_length = bezier_chain_length_2d(points.data(), total, d);
}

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
