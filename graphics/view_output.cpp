// The arc and highlight-ring primitives and the switches that send the view's
// drawing to another context (an image or a copy) or size (a rotated printer
// page) and back.
#include <algorithm>

#include "database/upcalls.h"
#include "graphics/block_display_list.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"

namespace {

using device_shorthand::G;
int32_t saved_width = 0, saved_height = 0;  // of push_view_size; 0 when none

// Draws the outline of the ellipse in the box (target pixels) on the output
// context with the pen, no fill.
void ellipse_outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour, int32_t width) {
  DeviceContext& dc = *G.output_dc;
  const DeviceBrush brush = dc.brush();
  const QRgb pen = dc.pen_colour();
  const int32_t pen_width = dc.pen_width();
  DeviceBrush none;
  none.kind = DeviceBrush::Null;
  dc.set_brush(none);
  dc.set_pen(colour, std::max(width, 1), true);
  const int32_t left = to_device_x(std::min(x1, x2)), right = to_device_x(std::max(x1, x2));
  const int32_t top = to_device_y(std::max(y1, y2)), bottom = to_device_y(std::min(y1, y2));
  dc.ellipse(left, top, right, bottom);
  dc.set_brush(brush);
  dc.set_pen(pen, pen_width, true);
  if (&dc == &G.screen) view_changed();
}

void fit_view_geometry() {
  ADJBOR();
  SETCLI();
}

// The view size and record 1 for a new context; colour and pen again.
void switch_context(DeviceContext* dc, int32_t width, int32_t height) {
  flush_polyline();
  G.output_dc = G.window_dc = dc;
  G.view_width = width;
  G.view_height = height;
  set_viewport_rect(*dc, 1, 0, 0, width, height);
  G.drawing_colour = palette_index(1);
  apply_pen_state();
  ADJBOR();
}

// A pen width in pixels as the device takes it: a damaged drawing's width that
// is no number or beyond any pen draws with the thinnest pen.
int32_t pen_pixels(double width) { return width >= 0.0 && width <= 2147483647.0 ? static_cast<int32_t>(width) : 0; }

}  // namespace

void draw_arc(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, double& width) {
  note_device_output();
  if (G.no_draw && !is_printing()) return;
  ellipse_outline(x1, y1, x2, y2, resolve_colour(G.drawing_colour), pen_pixels(width));
}

void draw_highlight_ring(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  int32_t left = std::min(x1, x2) - 20, right = std::max(x1, x2) + 20;
  int32_t bottom = std::min(y1, y2) - 40, top = std::max(y1, y2) + 40;
  const int32_t width = right - left;
  if (top - bottom > width - 8) {
    const int32_t excess = (top - bottom) - (width - 8);
    bottom += excess / 2;
    top = bottom + width - 8;
  }
  ellipse_outline(left, bottom, right, top, qRgb(255, 0, 0), 4);
}

void push_view_size(int32_t& width, int32_t& height) {
  int32_t keep = 0;
  pop_view_size(keep);
  saved_width = G.view_width;
  saved_height = G.view_height;
  G.view_width = width;
  G.view_height = height;
  reset_viewports();
  fit_view_geometry();
}

void pop_view_size(int32_t& flag) {
  if (saved_width == 0 && saved_height == 0) return;
  G.view_width = saved_width;
  G.view_height = saved_height;
  saved_width = saved_height = 0;
  if (flag == 1) {
    reset_viewports();
    fit_view_geometry();
  }
}

void set_output_dc(DeviceContext* dc, int32_t width, int32_t height, int32_t& old_width, int32_t& old_height) {
  old_width = G.view_width;
  old_height = G.view_height;
  switch_context(dc, width, height);
  SETCLI();
}

void restore_screen_target(int32_t width, int32_t height) {
  switch_context(&G.screen, width, height);
  RESTORE_DISPLAY_SCALE();
  SETCLI();
}
