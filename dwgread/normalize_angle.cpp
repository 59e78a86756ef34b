// The reader's angle helper: an angle in radians brought strictly between
// -2pi and 2pi by adding or subtracting 2pi. Huge angles are reduced first
// (a step of 2pi vanishes below their precision); not-a-number and
// infinities stay as they are.
#include <cmath>

#include "runtime/plane_angles.h"
#include "runtime/upcalls.h"

void normalize_angle(double& angle) {
  constexpr double kTwoPi = 6.283185307179586;
  if (!std::isfinite(angle)) return;
  reduce_huge_angle(angle, kTwoPi);
  while (angle >= kTwoPi) angle -= kTwoPi;
  while (angle <= -kTwoPi) angle += kTwoPi;
}
