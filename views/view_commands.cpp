// The View menu's zoom commands and the other ways of setting a whole view:
// Zoom All, Zoom Limits, Revert to Last View, the 1:1 view of a raster image,
// Fit Page Width, the start-up view of the command line and the menu's zoom
// wrapper. Each ends in the zoom machinery, which pushes the view history;
// each marks the shown drawing as changed from its stored sub-drawing. The
// menu commands name themselves in the trace.
#include "views/view_commands.h"

#include <algorithm>

#include "database/counters.h"
#include "database/interactive_state.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "import/header_section.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"
#include "views/view_history.h"
#include "views/view_state.h"
#include "views/zoom.h"
#include "views/zoom_switches.h"

namespace {

constexpr int32_t kNotABitmap = 3185;     // "Zoom 1:1 applicable only to bitmaps"
constexpr int32_t kSelectAnOption = 1034;
constexpr int32_t kRecallSavedView = 1001;

// The start-up view: centre and the side of its square.
double g_startup[3] = {0.0, 0.0, 10.0};

void fit_extents() {
  int32_t fit = -1;
  XJZOOM(fit);
}

}  // namespace

int32_t DEF_LIMITS_VALID() { return DXFHDR.limits_valid == 1 ? 1 : 0; }

void ZOOM_ALL() {
  ctrace_printf("ZOOM_ALL\n");
  // A Zoom All inside a print run keeps the printer's display values.
  const bool printing = print_running() != 0;
  if (printing) {
    STORE_PRINTER_VARS();
  } else {
    XJZPAR.zoomed_all = 1;
    XJZPAR.one_to_one = 0;
  }
  if (IS_ACAD_LAYOUT() == 1) ZOOM_LIMITS();
  else fit_extents();
  set_subdrawing_stale(1);
  if (printing) RESTORE_PRINTER_VARS();
}

void ZOOM_LIMITS() {
  ctrace_printf("ZOOM_LIMITS\n");
  // The limits of the drawing shown (a layout's sheet in paper space): the
  // zoom range is filled from them here, where it stays after the zoom, so
  // that no range of an earlier zoom or of the model is taken for them.
  const double* limits = XJCONT.limits;  // xmax, xmin, ymax, ymin
  if (DEF_LIMITS_VALID() == 1 && limits[0] > limits[1] && limits[2] > limits[3]) {
    double range[6] = {limits[1], limits[0], limits[3], limits[2], 0.0, 0.0};
    std::copy(range, range + 6, XJCONT.range_box);
    ZOOM_TO_RANGE(range);
    XJZPAR.zoomed_all = 0;
  } else {
    fit_extents();
    XJZPAR.zoomed_all = 1;
  }
  set_subdrawing_stale(1);
}

void VWREVERT() {
  ctrace_printf("VWREVERT\n");
  if (subdrawing_stale() == 1) {
    int32_t back = 8;
    XJ_ZOOM(back);
    return;
  }
  // Nothing changed since the drawing was loaded: its saved view comes back.
  int32_t recall = kRecallSavedView;
  XJVIEW(recall);
  set_subdrawing_stale(1);
}

void VWSCALE1TO1() {
  ctrace_printf("VWSCALE1TO1\n");
  if (IS_SINGLE_BITMAP() == 0 && INQ_HAS_BASE_BITMAP() == 0) {
    int32_t error = kNotABitmap;
    CERRZ(error);
    return;
  }
  XJZPAR.one_to_one = 1;
  int32_t centre_zoom = 5;
  XJ_ZOOM(centre_zoom);
  int32_t prompt = kSelectAnOption;
  C_PRNTZ(prompt);
  XJZPAR.zoomed_all = 0;
}

void XJ_ZOOM(int32_t& mode) {
  ctrace_printf("XJ_ZOOM: %d\n", mode);
  XJZPAR.one_to_one = mode == 5 ? 1 : 0;
  set_subdrawing_stale(1);
  SET_NOLOCK();
  XJZOOM(mode);
  LOCKOF();
}

void FIT_PAGE_WIDTH() {
  ctrace_printf("FIT_PAGE_WIDTH\n");
  XJZPAR.zoomed_all = 0;
  set_subdrawing_stale(1);
  SET_NOLOCK();
  int32_t width = 9;
  XJZOOM(width);
  LOCKOF();
}

void LOCKOF() {
  int32_t off = 0;
  CURACT(off);
  IROTL0();
}

void ZOOM_STARTUP_VIEW() {
  get_zoom_switch_values(g_startup[0], g_startup[1], g_startup[2]);
  ZOOM_STARTUP_VIEW0();
}

void set_startup_view(double x, double y, double size) {
  g_startup[0] = x;
  g_startup[1] = y;
  g_startup[2] = size;
}

namespace {

// The start-up view's square as a zoom range (x1, x2, y1, y2, 0, 0). The
// centre is in the file's own coordinates: the drawing offset moves it to
// where the read put the drawing.
void startup_range(double range[6]) {
  const double half = g_startup[2] / 2.0;
  const double cx = g_startup[0] + XJOFF.x, cy = g_startup[1] + XJOFF.y;
  const double r[6] = {cx - half, cx + half, cy - half, cy + half, 0.0, 0.0};
  std::copy(r, r + 6, range);
}

}  // namespace

void set_startup_display_range() {
  double range[6];
  startup_range(range);
  set_image_display_range(range[0], range[2], range[1], range[3]);
}

void ZOOM_STARTUP_VIEW0() {
  double range[6];
  startup_range(range);
  std::copy(range, range + 6, XJCONT.range_box);  // stays after the zoom
  ZOOM_TO_RANGE(range);
  set_subdrawing_stale(1);
}
