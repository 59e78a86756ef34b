#pragma once
// The point adder and the user-list registrations that the circle and curve
// creators use, and the circle deleter that the circle conversion uses.
//
// PROVISIONAL: declared here with their engine signatures until adding points
// and lines and deleting entities are built; those replace this header and
// database/point_adders_provisional.cpp.
#include <cstdint>

// n = an existing point of the latest addition at (x, y, z), else a new one
// (0 at the point limit). tol = 0 always makes a new point.
void GSETPT(double& x, double& y, double& z, int32_t& n, float& tol);
// Enter circle n in the user lists of p1 and p2, and of p3 when p3 is not 0
// and differs from p2; GSETCE enters it in the list of p when p > 0.
void GSETCI(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& n);
void GSETCE(int32_t& p, int32_t& n);
// Enter curve n in the user list of point p.
void GSETCU(int32_t& p, int32_t& n);
// Circle n: mode 2 removes it for good (word 1 := 0, out of its points'
// user lists); nothing when word 1 is already 0.
void CIRDL1(int32_t& n, int32_t& mode);
