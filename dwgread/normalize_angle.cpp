// PROVISIONAL: dwgread/ stand-in: the folder's own routines replace it.
// The least form of the drawing reader's angle helper that the
// runtime's angle routines need; replaced when the reader's helpers are built.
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
