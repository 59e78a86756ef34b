// The zooms of the image render: the drawing, or the world range the screen
// view showed, fitted into the image inside its margins and drawn into the
// image being rendered.
#include <algorithm>

#include "database/counters.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

double g_display_range[4] = {0.0, 0.0, 0.0, 0.0};  // x1, y1, x2, y2
bool g_display_range_stored = false;

// Runs the zoom with the image margins in force and the output marked as an
// image; the redraw's pen widths in the image's dots give way to the
// screen's again after it.
template <class Zoom>
void image_zoom(double mx, double my, Zoom zoom) {
  XJZPAR.image_margin_x = mx;
  XJZPAR.image_margin_y = my;
  XJZPAR.image_zoom = 1;
  graphics_device.image_output = 1;
  zoom();
  RESTORE_LINE_WIDTHS();
  graphics_device.image_output = 0;
  XJZPAR.image_zoom = 0;
}

}  // namespace

void GET_STO_DISPLAY_RANGE() {
  int32_t w = 0, h = 0;
  GETWN1(w, h);
  int32_t ix = 0, iy = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  ZCNIXY(ix, iy, x1, y1);
  ZCNIXY(w, h, x2, y2);
  g_display_range[0] = std::min(x1, x2);
  g_display_range[1] = std::min(y1, y2);
  g_display_range[2] = std::max(x1, x2);
  g_display_range[3] = std::max(y1, y2);
  g_display_range_stored = true;
}

void set_image_display_range(double x1, double y1, double x2, double y2) {
  g_display_range[0] = std::min(x1, x2);
  g_display_range[1] = std::min(y1, y2);
  g_display_range[2] = std::max(x1, x2);
  g_display_range[3] = std::max(y1, y2);
  g_display_range_stored = true;
}

void ZOOM_DISPLAY(double& margin_x, double& margin_y) {
  // A render before any stored range takes the view as it is.
  if (!g_display_range_stored) GET_STO_DISPLAY_RANGE();
  const double* d = g_display_range;
  double range[6] = {d[0], d[2], d[1], d[3], 0.0, 0.0};
  std::copy(range, range + 6, XJCONT.range_box);  // stays after the zoom
  image_zoom(margin_x, margin_y, [&] { ZOOM_TO_RANGE(range); });
}

void ZOOM_ALL_IMAGE(double& margin_x, double& margin_y) {
  image_zoom(margin_x, margin_y, [] { ZOOM_ALL(); });
  XJZPAR.no_margin = 0;
}

void FLAG_DRAW_TO_IMAGE(int32_t& value) { XJZPAR.draw_to_image = value; }
