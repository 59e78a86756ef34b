#pragma once
// Straight lines and planes in space: collinearity of three points, the plane
// of a polygon, where a line meets a plane, and the intersection of two
// segments in the plane within a window on both segment parameters.
//
// Pure functions of their arguments (passed by reference). A plane is (a, b, c,
// d) of a*x + b*y + c*z + d = 0. Result codes: 1 means collinear (COLINE) or no
// result (the other routines), 0 means the result was computed; outputs of
// steps not reached are left unwritten.
#include <cstdint>

// 1 when the three points lie on one line (within 0.001 radians, either way
// along it, or when two of them coincide), else 0.
int32_t COLINE(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& x3,
               double& y3, double& z3);
// Unit normal (a, b, c) and d of the plane of the first n vertices of pts, a
// ndim x nmax array stored by columns (vertex i has x, y, z in rows 1..3 of
// column i); the normal points to the side from which the vertices run
// counter-clockwise (Newell's method). Fewer than three vertices (or rows) give
// the plane z = 0 with k = 1; otherwise k = 0. A polygon without area gives the
// normal (-1, -1, -1). n is cut to nmax.
void PLAEQX(int32_t& ndim, int32_t& nmax, int32_t& n, double* pts, double& a, double& b, double& c,
            double& d, int32_t& k);
// Point (x, y, z) where the line p + t*v meets the plane; k = 1 (point not
// written) when the line is parallel to the plane.
void LINPLA(double& a, double& b, double& c, double& d, double& px, double& py, double& pz,
            double& vx, double& vy, double& vz, double& x, double& y, double& z, int32_t& k);
// Intersection of segment 1-2 with segment 3-4 in the plane. t runs from 0 at
// point 1 to 1 at point 2, u from 0 at point 3 to 1 at point 4; k = 0 and (x, y)
// written when -m < t < tmax and -m < u < tmax, else k = 1 (parallel segments
// write nothing; t, and u when t was in the window, are written).
void LLINTX(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3, double& x4,
            double& y4, double& t, double& u, double& x, double& y, double& m, double& tmax,
            int32_t& k);
