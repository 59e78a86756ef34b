// The windows of the save-image range: the drawing's extents, the world
// range under the view, or a window handed over by the image code.
#include <algorithm>
#include <cmath>

#include "documents/upcalls.h"
#include "graphics/kernel.h"
#include "views/view_commands.h"
#include "views/zoom.h"

namespace {
double g_window[4] = {0.0, 0.0, 0.0, 0.0};  // x1, y1, x2, y2 of the stored window

void sorted(double& a, double& b) {
  if (a > b) std::swap(a, b);
}
}  // namespace

void SET_SAVE_IMAGE_RANGE(double& x1, double& y1, double& x2, double& y2) {
  g_window[0] = x1, g_window[1] = y1, g_window[2] = x2, g_window[3] = y2;
  set_image_display_range(x1, y1, x2, y2);
}

void GET_SAVE_IMAGE_RANGE(int32_t& range, int32_t&, double& x1, double& y1, double& x2, double& y2,
                          int32_t& turned) {
  turned = 0;
  if (XJGROT.IROT != 0) {
    double degrees = std::fmod(XJGROT.ROTANG, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const long whole = std::lround(degrees);
    turned = whole == 90 || whole == 270 ? 1 : 0;
  }
  if (range == 1) {
    int32_t w = 0, h = 0, zero = 0;
    GETWN1(w, h);
    ZCNIXY(zero, zero, x1, y1);
    ZCNIXY(w, h, x2, y2);
  } else if (range == 2) {
    x1 = g_window[0], y1 = g_window[1], x2 = g_window[2], y2 = g_window[3];
  } else {
    // The extents come as x max, x min, y max, y min.
    double ext[6] = {};
    CALC_RANGE(ext);
    x1 = ext[1], x2 = ext[0], y1 = ext[3], y2 = ext[2];
    return;
  }
  sorted(x1, x2);
  sorted(y1, y2);
}
