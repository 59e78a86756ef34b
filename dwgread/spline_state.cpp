/*
 * Keeps the one shared spline state, whose degree reads 3 until set otherwise.
 */
#include "dwgread/splines.h"

SplineState spline_state;

void dxfin_get_spline_degree(int32_t& degree) { degree = spline_state.degree; }
