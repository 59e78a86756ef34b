#pragma once
// The circle-extents builders of the drawing import. CIRCLE_EXTENTS,
// ARC_EXTENTS and STO_ELIPS_PT_TO_EXT, which the display and the native files
// call, are declared with their upcalls (display/upcalls.h, files/upcalls.h).
#include <cstdint>

#include "display/upcalls.h"
#include "files/upcalls.h"

// Widens the extents of the circle record in the buffer by the point (x, y, 0)
// of the circle's plane, taken into world coordinates.
void STO_TO_CIR_EXTENTS(double& x, double& y);
// Widens them by the axis points that the mask names: 1 (cx, cy + r),
// 2 (cx - r, cy), 4 (cx, cy - r), 8 (cx + r, cy).
void INCLUDE_AXES_IN_RANGE(double& cx, double& cy, double& r, int32_t& mask);
// The extents of the circle record in the buffer made empty.
void reset_circle_extents();
// The circle frame for the record in the buffer: none when its three plane
// angles and c are all 0, else the frame at origin (a, b, c) turned by them.
void CIRTRA0(double& a, double& b, double& c);
