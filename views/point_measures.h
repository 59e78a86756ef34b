#pragma once
// Measures between point entities for the inquiry and the arc lengths.
#include <cstdint>

// 3-D distance between points a and b.
void PTPTDS(int32_t& a, int32_t& b, double& distance);
// The angle (0..2pi) an arc of circle `circle` sweeps about its centre point
// from its start point to its end point, in the circle's own plane; 0 when
// start and end are the same point (a full circle) or there is no end point.
void PT3ANC(int32_t& circle, int32_t& start, int32_t& centre, int32_t& end, double& angle);
