// Test stand-in for the vertex angle of the views: the same computation, so
// that frames and arcs built from points can be checked against geometry.
#include "geometry/upcalls.h"
#include "geometry/vectors.h"

void C3ANG(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx, double& cy,
           double& cz, double& t) {
  double ux, uy, uz, vx, vy, vz, length;
  NORMV(bx, by, bz, ax, ay, az, ux, uy, uz, length);
  NORMV(bx, by, bz, cx, cy, cz, vx, vy, vz, length);
  ANGVE1(ux, uy, uz, vx, vy, vz, t);
}
