#pragma once
// The shared vertex buffer: entries of x, y, z, bulge, start width and end
// width, filled by the polyline and spline readers, the mark-up polylines and
// the plot reader, and taken apart into pieces by the polyline accessors.
// Appending: write entry count, increment count, call vertex_buffer_reserve
// again. The routines that the graphics layer uses (vertex_buffer_free,
// vertex_buffer_reserve, vertex_buffer_data, vertex_buffer_count) are
// declared in graphics/upcalls.h.
#include <cstdint>

#include "graphics/upcalls.h"

// Frees the buffer and allocates exactly n zero-filled entries (count 0);
// 0 when memory runs out (the buffer is then empty).
int32_t alloc_vertex_buffer(int32_t n);
// Frees the buffer and allocates n zero-filled entries for a reader that
// knows its vertex count; such an array grows like a fresh one when a
// caller reserves beyond it. 0 when memory runs out.
int32_t alloc_vertex_buffer_direct(int32_t n);
// Entries allocated through the growth rule (0 for a direct array) and the
// growth step (32 after a free, doubled at each growth up to 1024).
int32_t vertex_buffer_capacity();
int32_t vertex_buffer_growth_step();
// Entries that may be written without a reserve (0..size-1).
int32_t vertex_buffer_size();
// The vertex at which the next piece starts.
int32_t& vertex_buffer_cursor();
