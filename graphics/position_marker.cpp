// The GPS position marker: a small XOR cross at the position the GPS link
// reports, erased by drawing it again where it was.
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"

// Shows the GPS position as a cross on the view window by XOR. The shared state holds the last
// world point, the device pixel the cross was drawn at and whether it is on screen.
// draw_position_marker() erases at the stored pixel before drawing at a new one and draws nothing
// when the pixel is unchanged; mode 1 only erases. Forgetting the marker touches no pixels, so the
// next draw will not try to erase it.
PositionMarker position_marker;

namespace {

using device_shorthand::G;
PositionMarker& M = position_marker;
constexpr int32_t kMarkerHalfSize = 12;

// The marker's segments at a device position, drawn through the XOR pen.
void xor_marker(int32_t x, int32_t y) {
  const ViewportRecord& r = viewport_table[current_viewport];
  int32_t seg[3][4];
  int32_t n = 0;
  cursor_shape_segments(x - r.left, r.top + r.height - y - 1, kMarkerHalfSize, kMarkerHalfSize, seg, n);
  for (int32_t i = 0; i < n; ++i)
    dc_line(*G.window_dc, to_device_x(seg[i][0]), to_device_y(seg[i][1]), to_device_x(seg[i][2]),
            to_device_y(seg[i][3]));
}

}  // namespace

void draw_position_marker(double x, double y, int32_t, int32_t, int32_t mode) {
  if (is_printing() || G.no_draw || !M.enabled || current_viewport == 10 || M.recentring == 2) return;
  if (M.recentring == 1) {
    M.recentring = 0;
    if (mode == 0) return;
  }
  if (mode == 0 && gps_auto_centring() && !gps_hold() && !is_command_running()) {
    // While the value is 2, calls that arrive during the pan return at once. The value 1 left
    // afterwards makes the next call reset it, and return without drawing if its mode is 0.
    M.recentring = 2;
    AUTO_PAN_CENTER(x, y);
    M.recentring = 1;
  }
  double px = 0.0, py = 0.0;
  ZCNXY1(x, y, px, py);
  M.world_x = x;
  M.world_y = y;
  const int32_t dx = to_device_x(static_cast<int32_t>(px)), dy = to_device_y(static_cast<int32_t>(py));
  const int32_t saved = select_xor_pen(2);
  const int32_t was_drawn = M.drawn;
  if (mode == 1) {
    if (M.drawn) xor_marker(M.drawn_x, M.drawn_y);
    M.drawn = 0;
    M.drawn_x = M.drawn_y = -10000;
  } else {
    if ((dx != M.drawn_x || dy != M.drawn_y) && M.drawn) {
      xor_marker(M.drawn_x, M.drawn_y);
      M.drawn = 0;
    }
    if (!M.drawn) {
      xor_marker(dx, dy);
      M.drawn = 1;
    }
    M.drawn_x = dx;
    M.drawn_y = dy;
  }
  restore_end_pixel(saved);
  if (M.drawn != was_drawn) view_changed();
  if (!view_input.wait_active) apply_pen_state();
}

void redraw_position_marker() { draw_position_marker(M.world_x, M.world_y, 0, 0, 0); }

void forget_position_marker() { M.drawn = 0; }
