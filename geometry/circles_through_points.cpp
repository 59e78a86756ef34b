// Minor or major arc of a swept angle.
#include "geometry/circles_through_points.h"

#include <cmath>

#include "geometry/shared_constants.h"

void ARCMIN(int32_t& mode, double& t) {
  if (mode >= 1) {
    if (std::fabs(t) > kPi) t += t > 0.0 ? -kTwoPi : kTwoPi;
  } else {
    if (std::fabs(t) < kPi) t += t > 0.0 ? -kTwoPi : kTwoPi;
  }
}
