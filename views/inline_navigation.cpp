// The in-line navigation of the mouse wheel and the navigation keys: one step
// zooms about the point under the pointer (then moves the pointer to the view
// centre, where that point now lies) or pans by a fraction of the view. The
// steps end in the zoom core or in the pan core, so each accepted step pushes
// one view-history level.
#include <cmath>

#include "database/counters.h"
#include "database/layer_states.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/point_transforms.h"
#include "graphics/cursors.h"
#include "graphics/device_entries.h"
#include "graphics/feedback.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"
#include "views/navigation.h"
#include "views/upcalls.h"
#include "views/view_history.h"
#include "views/view_state.h"
#include "views/zoom.h"

InlineNavigation inline_navigation;

// The engine's start-up hands over the key step's zoom factor (a wheel step
// uses its square root) and the wheel pan fraction.
void set_zoom_steps(double& zoom_factor, double& pan_fraction) {
  inline_navigation.zoom_factor = zoom_factor;
  inline_navigation.pan_fraction = pan_fraction;
}

namespace {

// The world points of pixel (0, 0) and of pixel (W, H): the view's corners.
void view_corners(double& x1, double& y1, double& x2, double& y2) {
  int32_t w = 0, h = 0;
  GETWN1(w, h);
  int32_t zero = 0;
  ZCNIXY(zero, zero, x1, y1);
  ZCNIXY(w, h, x2, y2);
}

}  // namespace

void MOUSE_ZOOMPAN(int32_t& code, int32_t& centreonly) {
  InlineNavigation& n = inline_navigation;
  // A step asked for while one runs (its redraw pumps messages) is dropped.
  if (n.busy != 0) return;
  set_subdrawing_stale(1);
  int32_t rubber_band = XJFCIR.IFASKD;
  if (rubber_band != 0) {
    int32_t off = 0;
    SETFAS(off);
  }
  // A second Zoom All goes back to the view before the first.
  if (XJZPAR.zoomed_all == 1 && code == 5) code = 6;
  XJZPAR.zoomed_all = 0;
  n.centre_only = centreonly;
  n.busy = 1;
  const double kept_factor = n.zoom_factor, kept_fraction = n.pan_fraction;
  const int32_t kept_target = IGETVP();
  double lx = XJPLST.XLOC, ly = XJPLST.YLOC, lz = XJPLST.ZLOC;
  hide_cursor();
  bool move_pointer_to_centre = false;
  double old_x1 = 0.0, old_y1 = 0.0, old_x2 = 0.0, old_y2 = 0.0;
  if (code == 2 || code == 3 || code == 5 || code == 6) {
    if (code == 5) view_corners(old_x1, old_y1, old_x2, old_y2);
    // A wheel step zooms by the square root of the key step's factor.
    n.zoom_factor = std::sqrt(n.zoom_factor);
    ZOOMIN_OUT(code);
    if (n.centre_only != 1) move_pointer_to_centre = true;
  } else {
    PAN_UPDOWN(code);
  }
  n.zoom_factor = kept_factor;
  n.pan_fraction = kept_fraction;
  int32_t target = kept_target;
  SELVP(target);
  XJPLST.XLOC = lx;
  XJPLST.YLOC = ly;
  XJPLST.ZLOC = lz;
  double px = 0.0, py = 0.0;
  ZCNXY3(lx, ly, lz, px, py);
  int32_t ix = NINT(px), iy = NINT(py);
  if (move_pointer_to_centre && XJCMG.ICURAC == 0) {
    // The zoom brought the point under the pointer to the view centre: the
    // pointer follows it.
    int32_t x = 0, y = 0, w = 0, h = 0;
    QVPSIZ_CUR(x, y, w, h);
    int32_t cx = w / 2, cy = h / 2;
    move_pointer(cx, cy);
  } else {
    set_crosshair_pos(ix, iy);
  }
  n.busy = 0;
  n.centre_only = 0;
  if (code == 5) {
    // A Zoom All that more than doubles the visible width outlines the area
    // seen before, until the pointer leaves the window.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    view_corners(x1, y1, x2, y2);
    if (std::fabs(x2 - x1) > 2.0 * std::fabs(old_x2 - old_x1)) {
      LBOX1(old_x1, old_y1, old_x2, old_y2);
      int32_t on = 1;
      track_mouse_leave(on);
    }
  }
  if (rubber_band != 0) SETFAS(rubber_band);
}

void ZOOMIN_OUT(int32_t& code) {
  if (NOENTI() != 0) return;
  const int32_t kept_background = XJZPAR.background_redraw;
  XJZPAR.background_redraw = 0;
  const int32_t target = IGETVP();
  XJVPMD.IVPLST = target;
  hide_cursor();
  XJZPAR.in_line = 1;
  int32_t inline_zoom = -1, revert = 8, sub = 0;
  switch (code) {
    case 2:
    case 3:
      sub = code;
      XJZOOM_INLINE(inline_zoom, sub);
      break;
    case 5:
    case 6:
      XJZPAR.in_line = 0;
      background_update_pending() = 0;
      XJZOOM_INLINE(code == 5 ? inline_zoom : revert, sub);
      break;
    default: break;
  }
  XJZPAR.in_line = 0;
  int32_t kept = target;
  SELVP(kept);
  XJZPAR.background_redraw = kept_background;
}

void XJZOOM_INLINE(int32_t& mode, int32_t& sub) {
  XJZPAR.wheel_position = 0;
  clear_viewport_clip_flag();
  if (NOENTI() != 0) return;
  // The extents of an in-line zoom count every stored active layer, also
  // while only the mark-up layer is active.
  const bool markup_only = INQ_MU_LAY_ACTIVE_ONLY() == 1;
  if (markup_only) RESTORE_ACTIVE_LAYERS();
  if (mode == -1) {
    double factor = 0.0;
    int32_t gmode = 1;
    if (sub == 0) {
      XJZPAR.zoomed_all = 1;
    } else if (sub == 2 || sub == 3) {
      XJZPAR.wheel_position = 1;
      gmode = -1;
      factor = sub == 2 ? inline_navigation.zoom_factor : 1.0 / inline_navigation.zoom_factor;
    }
    int32_t status = 0;
    GZOOM(gmode, factor, status);
    if (status != 1) redraw_after_view_change(true, sub == 0);
  } else {
    int32_t revert = -1;
    XJVIEW(revert);
  }
  XJZPAR.wheel_position = 0;
  if (markup_only) MARKUP_LAYER_ACTIVE_ONLY();
}

int32_t INQ_INLINE_ZP() { return XJZPAR.in_line; }

void PAN_UPDOWN(int32_t& code) {
  if (NOENTI() != 0) return;
  int32_t target = IGETVP();
  hide_cursor();
  XJZPAR.in_line = 1;
  XJPAN(code);
  XJZPAR.in_line = 0;
  SELVP(target);
}

void GET_WHEEL_PAN_POSN(int32_t& code, double& x, double& y, double& z) {
  int32_t target = XJCMG.IVPCUR, left = 0, top = 0, w = 0, h = 0;
  get_viewport_rect(target, left, top, w, h);
  x = w / 2;
  y = h / 2;
  const double share = code <= 10 ? 0.75 : inline_navigation.pan_fraction;
  const double dx = share * w, dy = share * h;
  switch (code) {
    case 9:
    case 11: x -= dx; break;
    case 10:
    case 12: x += dx; break;
    case 7:
    case 13: y += dy; break;
    case 8:
    case 14: y -= dy; break;
    default: break;
  }
  z = 0.0;
  FSCRP1(x, y, z);
}

void GET_WHEEL_ZOOM_POSN(double& x, double& y, double& z) {
  int32_t outside = 0;
  if (ICURSOR_IN_SCREEN() == 1 && inline_navigation.centre_only != 1) {
    read_pointer(x, y, outside);
  } else {
    int32_t target = XJCMG.IVPCUR, left = 0, top = 0, w = 0, h = 0;
    get_viewport_rect(target, left, top, w, h);
    x = left + w / 2;
    y = top + h / 2;
  }
  z = 0.0;
  FSCRP1(x, y, z);
}

int32_t ICURSOR_IN_SCREEN() {
  double x = 0.0, y = 0.0;
  int32_t outside = 0;
  read_pointer(x, y, outside);
  int32_t ix = NINT(x), iy = NINT(y), inside = 0;
  CHECK_INOUT(ix, iy, inside);
  return inside;
}
