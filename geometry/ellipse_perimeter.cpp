// The perimeter by the arithmetic-geometric mean: P = 2 pi / AGM(a, b) *
// (a^2 - sum 2^(n-1) c_n^2), with c_0^2 = a^2 - b^2 and c_(n+1) = (a_n -
// b_n) / 2; each step doubles the correct digits, so a few steps give every
// digit of a double, for any ratio of the axes.
#include "geometry/ellipse_perimeter.h"

#include <algorithm>
#include <cmath>

double ellipse_perimeter(double a, double b) {
  a = std::fabs(a), b = std::fabs(b);
  if (!std::isfinite(a) || !std::isfinite(b)) return 0.0;
  if (a < b) std::swap(a, b);
  if (b == 0.0) return 4.0 * a;  // flat: there and back along the major axis
  constexpr double kPi = 3.141592653589793;
  double x = a, y = b, sum = (a * a - b * b) / 2.0, weight = 1.0;
  for (int i = 0; i < 64 && x - y > 1e-16 * x; ++i) {
    const double c = (x - y) / 2.0;
    sum += weight * c * c;
    weight *= 2.0;
    const double next = (x + y) / 2.0;
    y = std::sqrt(x * y);
    x = next;
  }
  return 2.0 * kPi / ((x + y) / 2.0) * (a * a - sum);
}
