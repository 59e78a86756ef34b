// Test stand-in for the drawing reader's angle helper: reduces into (-2pi, 2pi).
#include "runtime/upcalls.h"

void normalize_angle(double& angle) {
  constexpr double kTwoPi = 6.283185307179586;
  while (angle >= kTwoPi) angle -= kTwoPi;
  while (angle <= -kTwoPi) angle += kTwoPi;
}
