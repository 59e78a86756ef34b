#pragma once
// The freehand markup sketch drawn with the pen cursor: from a left press to
// its release, a vertex whenever the pointer moved more than 3 pixels in x or
// y; closed when its end comes back near its start; added as a markup
// polyline 3 pixels wide. The view's handlers only record the pointer; the
// pump draws and adds (serve_sketch).
#include <cstdint>

// Pointer positions in client pixels (y down).
void sketch_start(int32_t x, int32_t y);
void sketch_step(int32_t x, int32_t y);
void sketch_finish();
int32_t sketch_active();
// Ends a sketch that the pen cursor's switch-off leaves (nothing is added).
void sketch_cancel();
// Draws and adds what the handlers recorded; how many steps ran.
int32_t serve_sketch();
// Appends a copy of vertex 1 (and draws the closing line) when the end lies
// within a fraction of the bounding box's perimeter of the start: 0.2 below
// 25 vertices, 0.175 up to 49, 0.15 from 50.
void close_sketch_if_near();
