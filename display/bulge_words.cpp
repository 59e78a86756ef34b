#include "display/bulge_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int32_t NOT_BULGE(int32_t& word) { return std::abs(static_cast<int64_t>(word)) <= kLargestVertexWord ? 1 : 0; }

void INVERT_BULGE(int32_t& word) {
  if (NOT_BULGE(word) == 1) return;
  // Both encodings put the bulge's sign into the offset from 370,000,000, so
  // reflecting the word about it negates the bulge.
  const int64_t magnitude = std::abs(static_cast<int64_t>(word));
  const int64_t inverted = 2 * static_cast<int64_t>(kBulgeOffset) - magnitude;
  word = static_cast<int32_t>(word < 0 ? -inverted : inverted);
}

namespace {

constexpr double kBulgeScale = 10000000.0;

// Half away from zero, within the int32 range for the values encoded here.
int32_t round_half_away(double v) { return static_cast<int32_t>(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace

void CONV_BULGE(int32_t& mode, double& bulge, int32_t& word) {
  if (mode == 1) {
    const double size = std::fabs(bulge);
    int32_t d = 0;
    if (size <= 1.0) {
      d = round_half_away(bulge * kBulgeScale);
    } else {
      d = round_half_away(kBulgeScale / size) + static_cast<int32_t>(kBulgeScale);
      if (bulge < 0.0) d = -d;
    }
    word = kBulgeOffset + d;
    return;
  }
  const int32_t d = word - kBulgeOffset;
  const int32_t size = d < 0 ? -d : d;
  if (size > static_cast<int32_t>(kBulgeScale))
    bulge = kBulgeScale / ((d < 0 ? -1.0 : 1.0) * (size - kBulgeScale));
  else
    bulge = d / kBulgeScale;
}

void CALC_CENTER(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& xc,
                 double& yc, double& zc, int32_t& d) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double c = std::sqrt(dx * dx + dy * dy);
  double ux = 0.0, uy = 0.0;
  if (c > 0.0) {
    ux = dx / c;
    uy = dy / c;
    if (std::fabs(ux) < 1e-5) ux = 0.0;
    if (std::fabs(uy) < 1e-5) uy = 0.0;
  }
  // The bulge, its size kept away from 0 and from a whole turn.
  const double sign = d < 0 ? -1.0 : 1.0;
  double q = std::fabs(static_cast<double>(d));
  q = std::min(std::max(q, 1000.0), 19999000.0);
  double beta = 0.0;
  if (q > kBulgeScale) {
    q -= kBulgeScale;
    beta = kBulgeScale / (sign * q);
  } else {
    beta = sign * q / kBulgeScale;
  }
  // The centre's signed distance from the chord's midpoint: half the chord
  // times the cotangent of half the included angle (4 atan bulge). A
  // polyline's arcs mostly share a few bulges: the angle and its cotangent
  // of the last bulge word are kept.
  static thread_local int32_t kept_word = 0;
  static thread_local double kept_quarter = 0.0, kept_cotangent = 1.0;
  if (d != kept_word || kept_word == 0) {
    kept_word = d;
    kept_quarter = std::atan(beta);
    kept_cotangent = std::tan(1.5707963267948966 - 2.0 * kept_quarter);
  }
  const double quarter = kept_quarter;
  double h = kept_cotangent * c / 2.0;
  if (std::fabs(h) < 1e-8 && quarter < 0.0) h = -0.0005 * c;
  xc = (x1 + x2) / 2.0 - h * uy;
  yc = (y1 + y2) / 2.0 + h * ux;
  zc = (z1 + z2) / 2.0;
}
