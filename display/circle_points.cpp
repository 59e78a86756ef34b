#include "display/circle_points.h"

#include <cmath>

#include "database/local_frames.h"
#include "database/store_accessors.h"

void GETPCC(int32_t& p, double& x, double& y, double& z) {
  double xyz[3] = {0.0, 0.0, 0.0};
  GETXYZ(p, xyz);
  x = xyz[0];
  y = xyz[1];
  z = xyz[2];
  // Without a circle frame in use CIRLOC leaves the point as it is.
  if (XJLOCA.circle_in_use != 0) CIRLOC(x, y, z);
  if (std::fabs(z) < 1e-12) z = 0.0;
}
