#pragma once
// Vectors in space: dot and cross products, normalising, angles between
// vectors. A vector is three doubles passed as three separate arguments.
//
// Zero-length vectors never stop a routine: NORVEC substitutes (1, 1, 1),
// CROSN and NORMV give zero vectors, and each raises nogo_flag, which the
// caller reads and clears with NOGO.
#include <cstdint>

// Degenerate-vector flag of the vector routines.
struct ConogoBlock {
  int32_t nogo_flag = 0;  // 1 when the last normalisation met a zero-length vector
};
extern ConogoBlock CONOGO;

// a . b
double DOTPRO(double& ax, double& ay, double& az, double& bx, double& by, double& bz);
// c = a x b (right-handed); no normalising, the flag is left alone.
void CROSS(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx,
           double& cy, double& cz);
// n = a x b made unit length; parallel or zero inputs give (0, 0, 0) and leave
// the flag raised.
void CROSN(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& nx,
           double& ny, double& nz);
// v made unit length in place. Clears the flag on entry; a zero vector becomes
// (1, 1, 1) and raises it.
void NORVEC(double& x, double& y, double& z);
// Unit vector d from p1 to p2 and their distance. Coincident points give
// d = (0, 0, 0), length 0 and raise the flag; otherwise the flag is cleared.
void NORMV(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& dx,
           double& dy, double& dz, double& length);
// 1 when the flag is raised, else 0; clears it.
int32_t NOGO();
// Angle in [0, pi] between two unit vectors (not normalised here).
void ANGVEC(double& ux, double& uy, double& uz, double& vx, double& vy, double& vz, double& angle);
// Angle in [0, 2pi) from u to v, counter-clockwise about the first of +z, +y,
// +x across which the normal u x v does not lie.
void ANGVE1(double& ux, double& uy, double& uz, double& vx, double& vy, double& vz, double& angle);
