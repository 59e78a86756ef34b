#pragma once
// Pen draws of one curve straight to the pixels. A curve's chords all go
// through the same state: when that state makes DRAWA no more than mapping
// the point to a pixel and drawing a 1-pixel line with its end pixel, the
// segment clipped by the engine where the target needs it (no export,
// display list or viewport clip, a plain pen on an image or on the view
// window without its cross-hair, not printing), or no more than moving the
// pen (output suppressed), the mapping and the device's set-up are taken
// once and each draw maps and sets the same pixels as DRAWA would.
#include <cstdint>

// 1 when the curve's draws can go through direct_draw(), 0 when each must
// go through DRAWA. The state it takes holds until the next call.
int32_t begin_direct_draws();
// DRAWA of a point in view coordinates, in the state begin_direct_draws()
// took: the pen moves to it and the line and its end pixel are drawn.
void direct_draw(double x, double y);
// direct_draw() of n points in turn. A point that maps to the pen's pixel
// right after a draw of the run (the first point too when after_draw is set)
// only moves the pen: its draw would set that pixel, which the draw before
// has just set as its end pixel, once more in the same colour (the end pixel
// ignores the raster operation).
void direct_draw_points(const double* x, const double* y, int32_t n, bool after_draw);
