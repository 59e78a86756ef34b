/*
 * Computes dot and cross products, unit vectors and the angles between vectors. The normalising
 * routines share the flag in CONOGO: NORVEC and NORMV set or clear it on each call, CROSN passes
 * on what NORVEC left, and NOGO reads and resets it. A caller therefore has to ask NOGO before the
 * next normalisation overwrites the answer.
 */
#include "geometry/vectors.h"

#include <cmath>
#include <numbers>

#include "geometry/plane_geometry.h"
#include "geometry/shared_constants.h"

ConogoBlock CONOGO;

namespace {

constexpr double kSameDirection = 1e-20;   // ANGVE1: |1 - cos| below this is no angle
constexpr double kNormalComponent = 1e-15;  // ANGVE1: a normal component this small has no sign

}  // namespace

double DOTPRO(double& ax, double& ay, double& az, double& bx, double& by, double& bz) {
  return ax * bx + ay * by + az * bz;
}

void CROSS(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx,
           double& cy, double& cz) {
  // All three components are computed before any is stored, because the outputs may be the same
  // variables as the inputs.
  double x = ay * bz - az * by;
  double y = az * bx - ax * bz;
  double z = ax * by - ay * bx;
  cx = x;
  cy = y;
  cz = z;
}

void CROSN(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& nx,
           double& ny, double& nz) {
  double x, y, z;
  CROSS(ax, ay, az, bx, by, bz, x, y, z);
  NORVEC(x, y, z);
  // Replaces the (1, 1, 1) that NORVEC substitutes. The flag is read directly, since NOGO would
  // clear it before the caller sees it.
  if (CONOGO.nogo_flag) x = y = z = 0.0;
  nx = x;
  ny = y;
  nz = z;
}

void NORVEC(double& x, double& y, double& z) {
  CONOGO.nogo_flag = 0;
  double sum = x * x + y * y + z * z;
  if (sum <= 0.0) {
    x = y = z = 1.0;
    CONOGO.nogo_flag = 1;
    return;
  }
  double len = std::sqrt(sum);
  x /= len;
  y /= len;
  z /= len;
}

void NORMV(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& dx,
           double& dy, double& dz, double& length) {
  double ux = x2 - x1, uy = y2 - y1, uz = z2 - z1;
  double sum = ux * ux + uy * uy + uz * uz;
  if (sum <= 0.0) {
    dx = dy = dz = 0.0;
    length = 0.0;
    CONOGO.nogo_flag = 1;
    return;
  }
  double len = std::sqrt(sum);
  dx = ux / len;
  dy = uy / len;
  dz = uz / len;
  length = len;
  CONOGO.nogo_flag = 0;
}

int32_t NOGO() {
  int32_t raised = CONOGO.nogo_flag ? 1 : 0;
  CONOGO.nogo_flag = 0;
  return raised;
}

void ANGVEC(double& ux, double& uy, double& uz, double& vx, double& vy, double& vz, double& angle) {
  // Rounding can push the dot product of unit vectors slightly past 1, where a plain acos gives
  // NaN.
  angle = arccos_limited(DOTPRO(ux, uy, uz, vx, vy, vz));
}

void ANGVE1(double& ux, double& uy, double& uz, double& vx, double& vy, double& vz, double& angle) {
  double c = DOTPRO(ux, uy, uz, vx, vy, vz);
  if (std::fabs(1.0 - c) < kSameDirection) {
    angle = 0.0;
    return;
  }
  double wx, wy, wz;
  CROSS(ux, uy, uz, vx, vy, vz, wx, wy, wz);
  NORVEC(wx, wy, wz);
  if (NOGO() == 1) {
    angle = kPi;
    return;
  }
  double s;
  if (std::fabs(wz) >= kNormalComponent) {
    s = sign_of(wz);
  } else if (std::fabs(wy) >= kNormalComponent) {
    s = sign_of(wy);
  } else {
    s = sign_of(wx);
  }
  if (std::fabs(c) >= 1.0) {
    angle = c > 0.0 ? 0.0 : kPi;
  } else {
    double a = std::acos(c);
    // acos only covers 0 to pi, so a negative normal selects the other way round: from (0,0,1) to
    // (0,1,0) the normal is (-1,0,0), a is pi/2 and the result 3pi/2.
    angle = s < 0.0 ? 2.0 * kPi - a : a;
  }
}
