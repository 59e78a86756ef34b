// The save-image range: the window that a range type gives for the image,
// as the print range gives it but with the view's plan rotation left on,
// and a range handed over by the image code, which becomes the print window.
#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "documents/upcalls.h"
#include "graphics/kernel.h"
#include "print/print_state.h"
#include "views/view_commands.h"
#include "views/zoom.h"

namespace {
void sorted(double& a, double& b) {
  if (a > b) std::swap(a, b);
}
}  // namespace

void SET_SAVE_IMAGE_RANGE(double& x1, double& y1, double& x2, double& y2) {
  double* w = XJPRNT.print_window;
  w[0] = x1, w[1] = y1, w[2] = x2, w[3] = y2;
  // The image render zooms to it.
  set_image_display_range(x1, y1, x2, y2);
}

void GET_SAVE_IMAGE_RANGE(int32_t& range, int32_t&, double& x1, double& y1, double& x2, double& y2,
                          int32_t& turned) {
  turned = 0;
  if (XJGROT.IROT != 0) {
    double degrees = std::fmod(std::fabs(XJGROT.ROTANG), 360.0);
    const long whole = std::lround(degrees);
    turned = whole == 90 || whole == 270 ? 1 : 0;
  }
  // Stored as x max, x min, y max, y min.
  const auto stored = [&](const double* e) { x1 = e[1], y1 = e[3], x2 = e[0], y2 = e[2]; };
  const double* window = VWPRNT.stored_window;
  if (XJPRNT.print_source == 11) {
    stored(XJCONT.extents);
    return;
  }
  switch (range) {
    case 0: {
      double e[6] = {};
      CALC_RANGE(e);
      stored(e);
      return;
    }
    case 1: {
      int32_t w = 0, h = 0, zero = 0;
      GETWN1(w, h);
      ZCNIXY(zero, zero, x1, y1);
      ZCNIXY(w, h, x2, y2);
      break;
    }
    case 2:
      x1 = window[0], y1 = window[1], x2 = window[2], y2 = window[3];
      XJNOCH.range_fixed = 1;
      inside_window_flag() = 1;
      break;
    case 3:
      stored(XJCONT.limits);
      return;
    case 4:
      x1 = window[0], y1 = window[1], x2 = window[2], y2 = window[3];
      return;
    default:
      return;
  }
  sorted(x1, x2);
  sorted(y1, y2);
}
