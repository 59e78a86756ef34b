#pragma once
// SPLINE entities and spline-fit POLYLINEs staged for the import as B-spline
// curves (control points and a degree) or as polylines through computed
// points, through the shared vertex buffer and its pieces; wide spline-fit
// polylines as chains of filled faces.
#include <cstdint>

struct SplineState {
  int32_t degree = 3;  // of the staged B-spline (the POLYLINE header resets it to 3)
  int32_t evaluated = 0;  // a closed SPLINE was evaluated into points
};
extern SplineState spline_state;

// The degree of the staged B-spline.
void dxfin_get_spline_degree(int32_t& degree);
