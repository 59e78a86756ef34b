#pragma once
// The sub-commands of the measuring command (arguments by reference).
#include <cstdint>

// Option 3: nothing to do; iret 0.
void ADD_EDIT_M_LABEL(int32_t& iret);
// Path lengths until the user ends a path before its second point (iret 1).
void MEASURE_POLY_DIST(int32_t& iret);
// The points of a path (iclose 0, with arrows) or a closed polygon (1) as a
// curve: icurve its number, npts its points, iret 1 when the user ended
// without one.
void ADD_MEASURE_POLY(int32_t& iclose, int32_t& icurve, int32_t& npts, int32_t& iret);
// Rectangular (mode 1) and polygon (mode 2) areas.
void MEASURE_AREA(int32_t& mode, int32_t& iret);
// Aligned (type 0), horizontal (1) and vertical (2) dimensions.
void MEAS_DIM(int32_t& type, int32_t& iret);
