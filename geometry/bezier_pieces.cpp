// B-spline spans turned into Bezier pieces by blossoming: the Bezier points
// of span [a, b] are the curve's blossom at (a .. a, b .. b), each found by
// de Boor's triangle with its own parameter at each level. Weighted curves
// are worked in homogeneous coordinates and each rational piece replaced by
// cubics matching its ends and end tangents, halved until close enough.
#include "geometry/bezier_pieces.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes the fixed arrays of the triangles below, which hold degree + 1 points. bezier_chain
// refuses a higher degree before any of them is filled.
constexpr int32_t kMostDegree = 25;
// Halvings of one rational piece at most: 2^12 cubics, far below any drawing
// unit for a curve that is not damaged.
constexpr int32_t kMostHalvings = 12;

// x, y and z are already multiplied by w: the point (2, 3, 0) with weight 2 is held as {4, 6, 0,
// 2}.
struct Homogeneous {
  double x = 0, y = 0, z = 0, w = 1;
};

Homogeneous mix(const Homogeneous& a, const Homogeneous& b, double t) {
  const double s = 1.0 - t;
  return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z, s * a.w + t * b.w};
}

bool finite_all(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// The blossom of the span whose last knot index is `span` (knots[span] <
// knots[span + 1]) at the parameters u[0 .. degree - 1].
Homogeneous blossom(const std::vector<Homogeneous>& control, const std::vector<double>& knots, int32_t degree,
                    int32_t span, const double* u) {
  Homogeneous d[kMostDegree + 1];
  for (int32_t j = 0; j <= degree; ++j) d[j] = control[size_t(span - degree + j)];
  for (int32_t r = 1; r <= degree; ++r) {
    // j runs downwards so that d[j - 1] still holds the previous level when d[j] is replaced.
    for (int32_t j = degree; j >= r; --j) {
      // lo is at or before knots[span] and hi at or after knots[span + 1], so on a span of some
      // length hi > lo holds and, for parameters within the span, alpha stays in 0..1.
      const double lo = knots[size_t(span - degree + j)], hi = knots[size_t(span + 1 + j - r)];
      const double alpha = hi > lo ? (u[r - 1] - lo) / (hi - lo) : 0.0;
      d[j] = mix(d[j - 1], d[j], alpha);
    }
  }
  return d[degree];
}

// Needs w above zero. bezier_chain admits only positive weights, and the mixes made from them use
// factors in 0..1, so they are averages of positive numbers.
Homogeneous projected(const Homogeneous& h) { return {h.x / h.w, h.y / h.w, h.z / h.w, 1.0}; }

// The rational Bezier piece's point at t, by de Casteljau in homogeneous
// coordinates.
Homogeneous rational_point(const std::vector<Homogeneous>& piece, double t) {
  Homogeneous d[kMostDegree + 1];
  const int32_t n = int32_t(piece.size());
  for (int32_t i = 0; i < n; ++i) d[i] = piece[size_t(i)];
  for (int32_t r = 1; r < n; ++r)
    for (int32_t i = 0; i < n - r; ++i) d[i] = mix(d[i], d[i + 1], t);
  return projected(d[0]);
}

// The two halves of a rational piece.
void halve(const std::vector<Homogeneous>& piece, std::vector<Homogeneous>& left, std::vector<Homogeneous>& right) {
  const size_t n = piece.size();
  std::vector<Homogeneous> d = piece;
  left.assign(n, {});
  right.assign(n, {});
  left[0] = d[0];
  right[n - 1] = d[n - 1];
  // Each level's first point goes to the left half and its last to the right. In one coordinate,
  // 0, 4, 0 gives the levels 2, 2 and then 2, so left is 0, 2, 2 and right is 2, 2, 0, sharing the
  // middle point.
  for (size_t r = 1; r < n; ++r) {
    for (size_t i = 0; i < n - r; ++i) d[i] = mix(d[i], d[i + 1], 0.5);
    left[r] = d[0];
    right[n - 1 - r] = d[n - 1 - r];
  }
}

void push(std::vector<double>& out, const Homogeneous& p) { out.insert(out.end(), {p.x, p.y, p.z}); }

// The cubic with the rational piece's end points and end tangents.
void cubic_of(const std::vector<Homogeneous>& piece, Homogeneous b[4]) {
  const size_t n = piece.size();
  const double d = double(n - 1);
  const Homogeneous p0 = projected(piece[0]), p1 = projected(piece[1]);
  const Homogeneous q0 = projected(piece[n - 1]), q1 = projected(piece[n - 2]);
  // A rational piece of degree d starts with derivative d * w1 / w0 * (p1 - p0), a cubic with 3 *
  // (b1 - b0); equating them gives s, and e likewise at the end. A quadratic with weights 1,
  // 0.7071, 1 has s = e = 0.4714.
  const double s = d * piece[1].w / piece[0].w / 3.0, e = d * piece[n - 2].w / piece[n - 1].w / 3.0;
  b[0] = p0;
  b[1] = {p0.x + s * (p1.x - p0.x), p0.y + s * (p1.y - p0.y), p0.z + s * (p1.z - p0.z), 1.0};
  b[2] = {q0.x + e * (q1.x - q0.x), q0.y + e * (q1.y - q0.y), q0.z + e * (q1.z - q0.z), 1.0};
  b[3] = q0;
}

double distance(const Homogeneous& a, const double b[3]) {
  return std::sqrt((a.x - b[0]) * (a.x - b[0]) + (a.y - b[1]) * (a.y - b[1]) + (a.z - b[2]) * (a.z - b[2]));
}

// Appends three points for each cubic and leaves out the first, which must already be the last
// point in out.
void append_rational(const std::vector<Homogeneous>& piece, double tolerance, int32_t depth,
                     std::vector<double>& out) {
  Homogeneous b[4];
  cubic_of(piece, b);
  bool close = true;
  // At the last depth the cubic is taken without a check. This ends the recursion even when the
  // tolerance cannot be met or a distance is NaN, which never compares as close.
  if (depth < kMostHalvings) {
    const double cubic[12] = {b[0].x, b[0].y, b[0].z, b[1].x, b[1].y, b[1].z,
                              b[2].x, b[2].y, b[2].z, b[3].x, b[3].y, b[3].z};
    for (int32_t k = 1; k < 8 && close; ++k) {
      const double t = k / 8.0;
      double c[3];
      bezier_point(cubic, 3, t, c);
      // Both curves are compared at the same t, at seven inner parameters; the ends agree by
      // construction.
      close = distance(rational_point(piece, t), c) <= tolerance;
    }
  }
  if (close) {
    push(out, b[1]);
    push(out, b[2]);
    push(out, b[3]);
    return;
  }
  std::vector<Homogeneous> left, right;
  halve(piece, left, right);
  // Left goes before right, so that the points come out in the curve's direction.
  append_rational(left, tolerance, depth + 1, out);
  append_rational(right, tolerance, depth + 1, out);
}

// Equal weights cancel in the division by w, so they count as none. An empty list gives false
// without front() being called.
bool weights_differ(const std::vector<double>& weights) {
  return std::any_of(weights.begin(), weights.end(), [&](double w) { return w != weights.front(); });
}

}  // namespace

// Five points of degree 3 give 0 0 0 0 1 2 2 2 2, nine knots. Too few points give an empty vector,
// which bezier_chain refuses.
std::vector<double> clamped_uniform_knots(int32_t n, int32_t degree) {
  std::vector<double> knots;
  if (n < degree + 1 || degree < 1) return knots;
  for (int32_t i = 0; i <= degree; ++i) knots.push_back(0.0);
  for (int32_t i = 1; i <= n - degree - 1; ++i) knots.push_back(double(i));
  for (int32_t i = 0; i <= degree; ++i) knots.push_back(double(n - degree));
  return knots;
}

// Four points of degree 3 become seven with the repeated ones and need 11 knots, 0 to 10; the
// curve runs over 3..7, one span for each of the four points.
std::vector<double> periodic_uniform_knots(int32_t n, int32_t degree) {
  std::vector<double> knots;
  for (int32_t i = 0; i < n + 2 * degree + 1; ++i) knots.push_back(double(i));
  return knots;
}

void bezier_point(const double* piece, int32_t degree, double t, double out[3]) {
  double d[3 * (kMostDegree + 1)];
  const int32_t n = std::min(degree, kMostDegree) + 1;
  std::copy(piece, piece + 3 * n, d);
  for (int32_t r = 1; r < n; ++r)
    for (int32_t i = 0; i < n - r; ++i)
      for (int32_t c = 0; c < 3; ++c) d[3 * i + c] = (1.0 - t) * d[3 * i + c] + t * d[3 * (i + 1) + c];
  out[0] = d[0];
  out[1] = d[1];
  out[2] = d[2];
}

BezierChain bezier_chain(int32_t degree, const std::vector<double>& knots, const std::vector<double>& points,
                         const std::vector<double>& weights, double tolerance) {
  // Each refusal below returns this chain as it stands, with degree 0 and no points.
  BezierChain chain;
  const int32_t n = int32_t(points.size() / 3);
  if (degree < 1 || degree > kMostDegree || n < degree + 1) return chain;
  if (knots.size() != size_t(n + degree + 1) || !finite_all(knots) || !finite_all(points)) return chain;
  // Repeated knots pass. Finiteness is checked first because a NaN has no place in an order.
  if (!std::is_sorted(knots.begin(), knots.end())) return chain;
  if (!weights.empty() && (weights.size() != size_t(n) || !finite_all(weights) ||
                           std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0.0); })))
    return chain;
  const bool rational = !weights.empty() && weights_differ(weights);
  std::vector<Homogeneous> control(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double w = rational ? weights[size_t(i)] : 1.0;
    control[size_t(i)] = {w * points[3 * size_t(i)], w * points[3 * size_t(i) + 1], w * points[3 * size_t(i) + 2], w};
  }
  // A rational line stays a line: its points are the control points'.
  chain.degree = rational && degree > 1 ? 3 : degree;
  double u[kMostDegree];
  std::vector<Homogeneous> piece(size_t(degree) + 1);
  // Five points of degree 3 on the knots 0 0 0 0 1 2 2 2 2 have the spans 3 and 4, over [0, 1] and
  // [1, 2], and without weights give 1 + 2 * 3 = 7 chain points.
  for (int32_t span = degree; span < n; ++span) {
    const double a = knots[size_t(span)], b = knots[size_t(span) + 1];
    // A repeated knot makes a span of no length, which has no curve and which blossom does not
    // accept.
    if (!(b > a)) continue;
    for (int32_t k = 0; k <= degree; ++k) {
      // For degree 3, k = 0 to 3 gives the parameters aaa, aab, abb and bbb, so the first and last
      // points lie on the curve.
      for (int32_t r = 0; r < degree; ++r) u[r] = r < degree - k ? a : b;
      piece[size_t(k)] = blossom(control, knots, degree, span, u);
    }
    // Only the first piece pushes its start; later ones begin at the last point already in the
    // chain.
    if (chain.points.empty()) push(chain.points, projected(piece[0]));
    if (rational && degree > 1) {
      append_rational(piece, tolerance, 0, chain.points);
    } else {
      for (int32_t k = 1; k <= degree; ++k) push(chain.points, projected(piece[size_t(k)]));
    }
  }
  // Happens when every span was skipped, as with all knots equal.
  if (chain.points.empty()) chain.degree = 0;
  return chain;
}

// The points (0, 0), (1, 1), (2, 0) have a second difference of length 2; with tolerance 0.01 that
// is sqrt(2 * 1 * 2 / 0.08) = 7.07, so 8 chords.
int32_t bezier_piece_chords(const double* piece, int32_t degree, double tolerance) {
  if (degree < 2) return 1;
  double most = 0.0;
  for (int32_t i = 0; i + 2 <= degree; ++i) {
    const double dx = piece[3 * i] - 2.0 * piece[3 * (i + 1)] + piece[3 * (i + 2)];
    const double dy = piece[3 * i + 1] - 2.0 * piece[3 * (i + 1) + 1] + piece[3 * (i + 2) + 1];
    most = std::max(most, std::hypot(dx, dy));
  }
  if (!(tolerance > 0.0) || !std::isfinite(most)) return 1;
  const double m = std::ceil(std::sqrt(degree * (degree - 1) * most / (8.0 * tolerance)));
  // The cap is applied while m is still a double, since converting a value too large for int32_t
  // is undefined.
  return m < 1.0 ? 1 : m > 1e6 ? 1000000 : int32_t(m);
}

double bezier_chain_length_2d(const double* points, int32_t count, int32_t degree) {
  // 10-point Gauss-Legendre nodes and weights on [-1, 1], by symmetry.
  static constexpr double kNodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                       0.8650633666889845, 0.9739065285171717};
  static constexpr double kWeights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                         0.1494513491505806, 0.0666713443086881};
  if (degree < 1 || count < degree + 1) return 0.0;
  double total = 0.0;
  for (int32_t start = 0; start + degree < count; start += degree) {
    const double* piece = points + 3 * start;
    // The derivative is the Bezier piece of the points' differences.
    double diff[3 * kMostDegree];
    for (int32_t i = 0; i < degree; ++i)
      for (int32_t c = 0; c < 3; ++c) diff[3 * i + c] = degree * (piece[3 * (i + 1) + c] - piece[3 * i + c]);
    double size = 0.0;
    for (int32_t i = 0; i < degree; ++i) size += std::hypot(diff[3 * i], diff[3 * i + 1]);
    // diff carries the factor degree, so this is the length of the control polygon. A tolerance
    // relative to it makes the number of spans independent of the drawing's scale.
    const double reach = size / degree;
    // Spans short against the piece's reach keep the speed smooth on each.
    const int32_t spans = degree == 1 ? 1 : std::clamp(bezier_piece_chords(piece, degree, reach * 1e-4), 4, 4096);
    for (int32_t s = 0; s < spans; ++s) {
      // The nodes on [-1, 1] land at mid plus or minus node * half; the first of four spans has
      // both at 0.125.
      const double mid = (s + 0.5) / spans, half = 0.5 / spans;
      for (int32_t g = 0; g < 5; ++g)
        for (int32_t side = -1; side <= 1; side += 2) {
          double d[3] = {0, 0, 0};
          if (degree == 1) {
            d[0] = diff[0];
            d[1] = diff[1];
          } else {
            bezier_point(diff, degree - 1, mid + side * kNodes[g] * half, d);
          }
          // half scales the weights from [-1, 1] to the span.
          total += kWeights[g] * half * std::hypot(d[0], d[1]);
        }
    }
  }
  return total;
}
