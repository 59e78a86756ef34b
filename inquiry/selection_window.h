#pragma once
// The selection window tests: whether an entity lies inside (0), outside (1)
// or across (2) the selection state of XJRANG, -1 when it is inactive,
// deleted or on a layer that is off. Kinds: 2 line, 3 curve, 6 plane, and
// symbols as 5, 15 or 75 (any symbol) or -5 (block references and other
// symbols, no texts, raster images or PDF pages). KENTOT itself and
// SET_WHOLDR are declared with their callers (display/, database/).
#include <cstdint>

// KENTOT's test without the selection list: the whole-drawing flag or the
// window decides, also while a list is in force.
int32_t KENTOT_X(int32_t& kind, int32_t& n);
// A point of the view plane: 0 inside the window, 1 outside.
int32_t OUTSI2(double& u, double& v);
// A world point, projected into the view plane first; every point is outside
// while a selection list is in force or being built.
int32_t OUTSI3(double& x, double& y, double& z);
