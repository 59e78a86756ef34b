#pragma once
// Questions about a plane's boundary: its area, perimeter, centroid and
// moments (PLAVER is in database/upcalls.h, PTIN in text/upcalls.h).
#include <cstdint>

// Measures plane n in its own frame. area is signed: a boundary run
// counter-clockwise gives a negative area and negative sums; holes run the
// other way are subtracted. sx = integral of y dA, sy = integral of x dA; ixx
// and iyy are the second moments about the centroid's axes; (cx, cy, cz) the
// centroid in drawing coordinates; unit is 1; volume the volume of revolution
// about the x axis. status 1 (area -1e20) for a removed plane, or (all sums 0)
// for one whose points lie on a line in a 3-D view. A boundary of zero area
// gets the mean of its distinct vertices as centroid and zero central
// moments.
void INQPL1(int32_t& n, double& area, int32_t& vertices, double& perimeter, double& sx, double& sy, double& ixx,
            double& iyy, double& cx, double& cy, double& cz, double& unit, double& volume, int32_t& status);
