// The print range and scale: the print window of each range type (whole
// drawing, display, window, limits, named view), the range the scale fits,
// the fit of that range to the page grid, and the clip switches that make
// every following drawing pass keep to the range.
#include "print/print_range.h"

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "runtime/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/rubber_boxes.h"
#include "print/paper_area.h"
#include "print/print_run.h"
#include "print/print_state.h"
#include "print/printer_output.h"
#include "views/view_commands.h"
#include "views/zoom.h"

namespace {

enum Switches { kNoSwitch = 0, kForceClip = 1, kClipOn = 2 };

void sort_corners(double w[4]) {
  if (w[2] < w[0]) std::swap(w[0], w[2]);
  if (w[1] > w[3]) std::swap(w[1], w[3]);
}

// The extents or limits as x1, y1, x2, y2 (stored as x max, x min, y max, y min).
void from_store(const double* e, double w[4]) { w[0] = e[1], w[1] = e[3], w[2] = e[0], w[3] = e[2]; }

// The world box of the view's four corners: what the screen shows, also of a
// turned view.
void view_corners(double w[4]) {
  int32_t width = 0, height = 0;
  GETWN1(width, height);
  const int32_t xs[4] = {0, width, 0, width}, ys[4] = {0, height, height, 0};
  for (int i = 0; i < 4; ++i) {
    int32_t ix = xs[i], iy = ys[i];
    double x = 0.0, y = 0.0;
    ZCNIXY(ix, iy, x, y);
    if (i == 0) {
      w[0] = w[2] = x, w[1] = w[3] = y;
      continue;
    }
    w[0] = std::min(w[0], x), w[2] = std::max(w[2], x);
    w[1] = std::min(w[1], y), w[3] = std::max(w[3], y);
  }
}

// The display range: the view as shown, with the plan rotation that the
// printer's open kept; the print then goes unturned, except on the PDF
// printer, which keeps a turned view turned unless a half-turned view
// prints on several sheets.
void display_range(double w[4]) {
  if (XJPRNT.printer_open != 0) {
    XJGROT.IROT = XJPRNSTO.on, XJGROT.ROTCOS = XJPRNSTO.cosine, XJGROT.ROTSIN = XJPRNSTO.sine;
  }
  view_corners(w);
  const bool grid = VWPRNT.grid_cols * VWPRNT.grid_rows > 1;
  if (inq_pdf_printer() == 0 || (VWPRNT.print_rotation == 180 && grid))
    XJGROT.IROT = 0, XJGROT.ROTCOS = 1.0, XJGROT.ROTSIN = 0.0;
}

// The window of range type t into w, with the clip switches it sets.
void range_window(int32_t t, double w[4]) {
  XJNOCH.never_clip = 0;
  int32_t switches = kNoSwitch;
  if (XJPRNT.print_source == 11) {
    from_store(XJCONT.extents, w);
    return;
  }
  switch (t) {
    case 0: {
      double e[6] = {};
      CALC_RANGE(e);
      from_store(e, w);
      switches = kForceClip | kClipOn;
      break;
    }
    case 1:
      display_range(w);
      sort_corners(w);
      switches = kForceClip | kClipOn;
      break;
    case 2:
      std::copy(VWPRNT.stored_window, VWPRNT.stored_window + 4, w);
      sort_corners(w);
      switches = kForceClip | kClipOn;
      break;
    case 3:
      from_store(XJCONT.limits, w);
      switches = kForceClip;
      break;
    case 4:
      std::copy(VWPRNT.stored_window, VWPRNT.stored_window + 4, w);
      switches = kForceClip | kClipOn;
      break;
    default:
      return;
  }
  if (switches & kForceClip) XJNOCH.range_fixed = 1;
  if (switches & kClipOn) inside_window_flag() = 1;
}

// Pixels per drawing unit that fit a range of w × h into the grid, the
// smaller of the two fits (across when equal); a side of no length leaves
// the fit to the other.
double fit_of(double w, double h) {
  const double across = double(XJPRNT.page_w_px * VWPRNT.grid_cols);
  const double down = double(XJPRNT.page_h_px * VWPRNT.grid_rows);
  if (w > 0.0 && h > 0.0) {
    const double sx = across / w, sy = down / h;
    return sy < sx ? sy : sx;
  }
  if (w > 0.0) return across / w;
  if (h > 0.0) return down / h;
  return 1.0;
}

}  // namespace

int32_t LGET_PRN_RANGE_TYPE() {
  if (XJPRNT.print_source == 11) return 1;
  int32_t t = XJPRNT.print_range;
  if (print_options().fit_to_page == 0) t = 2;
  if (t == 3 && DEF_LIMITS_VALID() == 0) t = 0;
  return t;
}

void PRN_RANGE_THIS_DRAWING(int32_t& t) {
  XJNOCH.never_clip = 0;
  GET_VIEW_ROT(VWPRNT.print_rotation);
  double* w = XJPRNT.print_window;
  range_window(t, w);
  // A range of one point is widened to a square of one drawing unit around
  // it, so that it has a scale to print at.
  if (w[2] == w[0] && w[3] == w[1]) w[0] -= 0.5, w[1] -= 0.5, w[2] += 0.5, w[3] += 0.5;
  VWPRNT.landscape = (w[3] - w[1]) < (w[2] - w[0]) ? 1 : 0;
  double* r = XJPRNT.scale_range;
  const int32_t rot = VWPRNT.print_rotation;
  if (inq_pdf_printer() != 0 && (rot == 90 || rot == 270)) {
    r[0] = w[1], r[1] = -w[2], r[2] = w[3], r[3] = -w[0];
    VWPRNT.landscape = VWPRNT.landscape == 1 ? 0 : 1;
  } else {
    std::copy(w, w + 4, r);
  }
}

void PRN_SCALE_THIS_DRAWING() {
  if (XJPRNT.print_source == 11) {
    XJGSCA.SX = XJPRNT.dpi_x / double(25.4f);
    XJGSCA.SY = XJPRNT.dpi_y / double(25.4f);
  } else {
    const double* r = XJPRNT.scale_range;
    XJPRNT.fit_scale = fit_of(std::fabs(r[2] - r[0]), std::fabs(r[3] - r[1]));
    XJGSCA.SX = XJGSCA.SY = XJPRNT.fit_scale;
  }
  const double ratio = XJPRNT.dpi_ratio;
  if (std::fabs(ratio - 1.0) > double(0.01f)) {
    if (ratio < 1.0)
      XJGSCA.SX /= ratio;
    else
      XJGSCA.SY *= ratio;
  }
}

void GET_PRN_RANGE(int32_t& t, double& x1, double& y1, double& x2, double& y2) {
  XJNOCH.never_clip = 0;
  const XjGrotBlock rotation = XJGROT;
  double w[4] = {x1, y1, x2, y2};
  range_window(t, w);
  XJGROT = rotation;
  x1 = w[0], y1 = w[1], x2 = w[2], y2 = w[3];
}

int32_t INQ_FITTOPAGE() { return print_options().fit_to_page; }

void GET_PRN_PAPER_POS(double& x1, double& y1, double& x2, double& y2) {
  const double* p = VWPRNT.paper_window;
  x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
}

void GET_PRN_WINDOW(int32_t& mode, int32_t& status) {
  GET_PAPER_DIMENSIONS();
  flush_drawing();
  GET_PRINT_WINDOW_NEW(mode, status);
}

void GET_PRINT_WINDOW_NEW(int32_t& mode, int32_t& status) {
  VWPRNT.paper_in_view = 0;
  double* w = XJPRNT.print_window;
  if (mode == 1) {
    int32_t prompt = 0, confirm = 2, cancelled = 0;
    VBOX1(w[0], w[1], w[2], w[3], status, prompt, confirm, cancelled);
    std::copy(w, w + 4, VWPRNT.stored_window);
  } else if (mode == 2) {
    VBOX_PAPER_AREA(w[0], w[1], w[2], w[3], status);
    VWPRNT.paper_in_view = PTINWN(w[0], w[1]) != 0 && PTINWN(w[2], w[3]) != 0 ? 1 : 0;
    std::copy(w, w + 4, VWPRNT.paper_window);
  }
}

int32_t print_range_switch() { return XJNOCH.range_fixed; }
void clear_print_range_switch() { XJNOCH.range_fixed = 0; }
