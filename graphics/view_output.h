#pragma once
// The GPS position marker, the arc and highlight-ring primitives, and the
// switches that send the view's drawing to another context or size.
#include <cstdint>

class DeviceContext;

struct PositionMarker {
  int32_t enabled = 0;                        // set by the GPS link
  double world_x = 0.0, world_y = 0.0;        // kept for the redraw
  int32_t drawn_x = -10000, drawn_y = -10000;  // device pixels of the drawn marker
  int32_t drawn = 0;
  int32_t recentring = 0;  // 0 idle, 2 re-centring, 1 just re-centred
};
extern PositionMarker position_marker;

// Draws (mode 0) or erases (1) the XOR marker at a world position; the two
// integers are not read.
void draw_position_marker(double x, double y, int32_t, int32_t, int32_t mode);
// Draws the marker again at its kept world position (after a full redraw).
void redraw_position_marker();
// A cleared target no longer shows the marker.
void forget_position_marker();

// ---- Engine entries (arguments by reference; target pixels, y up) ---------------

// An ellipse outline in the box with a pen of that width in the current colour.
void draw_arc(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, double& width);
// A red ring around a box (found text): 20 pixels wider on each side, 40
// higher at top and bottom, and no taller than its width less 8.
void draw_highlight_ring(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
// A temporary view size (a rotated printer page) and back; pop with flag 1
// also fits the view geometry again.
void push_view_size(int32_t& width, int32_t& height);
void pop_view_size(int32_t& flag);

// Sends the view's drawing to the context at the size; the old view size is
// returned for restore_screen_target.
void set_output_dc(DeviceContext* dc, int32_t width, int32_t height, int32_t& old_width, int32_t& old_height);
void restore_screen_target(int32_t width, int32_t height);
