#pragma once
// Hatching of planes and planes filled with a text: the plane drawer leaves
// the boundary as points 1..n of the shared point buffer (in the plane's own
// frame) and hands it over. HATSET and HATRES are declared with the
// database's upcalls (the circle code resets the hatch state too).
#include <cstdint>

// Draws the hatch lines of the settings HATSET made inside boundary points
// 1..n; theta is the plane's first frame angle in degrees.
void HATCH(int32_t& n, double& theta);
// Cuts the box of area label `label` out of boundary points 1..n; count is the
// number of contours left, held by the polygon operations.
void UNCOVER_LABEL(int32_t& label, int32_t& n, int32_t& count);
// Tiles the boundary points 1..n with text entity `text`; stop is set when
// the user broke the redraw off.
void PLASYH(int32_t& n, int32_t& text, int32_t& stop);
