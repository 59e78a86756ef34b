// The drawing's named views as the menus, the selection list, the title and
// printing use them: the count, a name, the zoom that shows one and its
// rectangle. The table itself is filled by the import (STORE_VIEW).
#include "views/named_views.h"

#include <cmath>

#include "database/counters.h"
#include "files/upcalls.h"
#include "graphics/device_entries.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "views/upcalls.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

// Centre x, y, height and width-to-height ratio of view n. The centre is
// in the file's own coordinates: the drawing offset moves it to where the
// read put the drawing, as it moved every entity.
struct ViewFrame {
  double x, y, height, aspect;
};
ViewFrame frame_of(int32_t n) {
  double values[10] = {};
  FixedText<56> name;
  named_view(n, values, name);
  return {values[0] + XJOFF.x, values[1] + XJOFF.y, values[2], values[3]};
}

}  // namespace

int32_t NUM_NAMED_VIEWS() { return named_view_count(); }

void NEXT_NAMED_VIEW(int32_t& n) {
  double values[10] = {};
  FixedText<56> name;
  named_view(n, values, name);
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, name);  // the slot drops the trailing blanks
}

void ZOOM_NAMED_VIEW(int32_t& n) {
  const ViewFrame v = frame_of(n);
  int32_t width = 0, height = 0, char_width = 0, char_height = 0;
  get_view_size(width, height, char_width, char_height);
  const double window_aspect = height > 0 ? double(width) / double(height) : 1.0;
  // A view wider than the window takes its whole width: the height shown
  // grows by the ratio of the two aspects.
  const double shown = v.aspect > window_aspect ? v.height * (v.aspect / window_aspect) : v.height;
  // The x range is kept too narrow to decide the scale, so that the height
  // alone sets it.
  const double half_x = static_cast<double>(0.05f) * v.height;
  double range[6] = {v.x - half_x, v.x + half_x, v.y - shown / 2, v.y + shown / 2, 0.0, 0.0};
  XJZPAR.no_margin = 1;
  ZOOM_TO_RANGE(range);
  XJZPAR.no_margin = 0;
  set_subdrawing_stale(1);
}

void VIEW_SIZE(int32_t& n, double& x1, double& y1, double& x2, double& y2) {
  const ViewFrame v = frame_of(n);
  const double half_w = v.height * v.aspect / 2, half_h = v.height / 2;
  x1 = v.x - half_w, x2 = v.x + half_w;
  y1 = v.y - half_h, y2 = v.y + half_h;
  const double dx = std::fabs(x2 - x1) / 1000, dy = std::fabs(y2 - y1) / 1000;
  x1 -= dx, x2 += dx;
  y1 -= dy, y2 += dy;
}
