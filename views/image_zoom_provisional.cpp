// PROVISIONAL: views/ stand-in: the view services that image saving uses, until the
// view commands are built (they replace this file): fitting the image being
// rendered to the drawing extents or the stored display range inside the
// margins and redrawing into the current target, the draw-to-image flag and
// the plan rotation as a quarter turn.
#include <algorithm>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "views/view_commands.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

double g_display_range[4] = {0.0, 0.0, 0.0, 0.0};  // x1, x2, y1, y2
bool g_display_range_set = false;

// The fit (gmode 1 the extents, -3 the zoom range) with the image margins,
// then the redraw straight into the current target.
void fit_image(int32_t gmode, double mx, double my) {
  XJZPAR.image_margin_x = mx;
  XJZPAR.image_margin_y = my;
  XJZPAR.image_zoom = 1;
  graphics_device.image_output = 1;
  double factor = 0.0;
  int32_t status = 0;
  GZOOM(gmode, factor, status);
  int32_t whole = 2;
  XJWAL_P(whole);
  flush_drawing();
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
  g_display_range[1] = std::max(x1, x2);
  g_display_range[2] = std::min(y1, y2);
  g_display_range[3] = std::max(y1, y2);
  g_display_range_set = true;
}

void ZOOM_ALL_IMAGE(double& margin_x, double& margin_y) {
  fit_image(1, margin_x, margin_y);
  XJZPAR.no_margin = 0;
}

void ZOOM_DISPLAY(double& margin_x, double& margin_y) {
  if (!g_display_range_set) GET_STO_DISPLAY_RANGE();
  const int32_t kept_flag = XJCONT.range_box_on;
  double kept_range[6];
  std::copy(XJCONT.range_box, XJCONT.range_box + 6, kept_range);
  XJCONT.range_box_on = 1;
  const double range[6] = {g_display_range[0], g_display_range[1], g_display_range[2], g_display_range[3], 0.0, 0.0};
  std::copy(range, range + 6, XJCONT.range_box);
  fit_image(-3, margin_x, margin_y);
  std::copy(kept_range, kept_range + 6, XJCONT.range_box);
  XJCONT.range_box_on = kept_flag;
}

void FLAG_DRAW_TO_IMAGE(int32_t& value) { XJZPAR.draw_to_image = value; }

void GET_VIEW_ROT(int32_t& rotation) {
  int32_t turn_3d = 0;
  GET_VIEW_ROT_IMAGE(rotation, turn_3d);
}
