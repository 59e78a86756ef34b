// The locate loop and the small routines around it: where the cross-hair's
// fixed point lies, the drag preview's start and stop, and the dialogs that
// the engine asks through while it locates.
#include "graphics/locate.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "database/line_widths.h"
#include "database/upcalls.h"
#include "geometry/hsec_clock.h"
#include "geometry/point_transforms.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/device_open.h"
#include "graphics/drag_capture.h"
#include "graphics/feedback.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"

XjPlstBlock XJPLST;
PanDrag pan_drag;
int32_t zoom_pan_locating = 0;

namespace {

constexpr int32_t kOutsideViewport = 1144;  // "Cursor outside Viewport"
constexpr int32_t kNoPixel = -32000;
constexpr int32_t kStillLimit = 100;
constexpr int32_t kTolerance = 1;  // pixels a pointer may move without counting as a move
constexpr int32_t kDevicePixelLimit = 32000;
constexpr double kNoBasePoint = double(-1.0e18f);
constexpr double kViewCoordinates = -1.0e19;

// Codes the loop uses besides the result codes.
constexpr int32_t kTyped = 9, kOrdinaryKey = 7;

void normal_lines() {
  int32_t normal = 0;
  LINMOD(normal);
}

void end_lines() {
  SETLWD();
  hide_cursor();
  normal_lines();
}

void cursor_shape_and_kind(int32_t shape) {
  int32_t s = XJCMG.ICURAC < 0 ? 0 : shape;
  set_cursor_shape(s);
  int32_t kind = std::abs(XJCMG.ICURAC);
  set_cursor_kind(kind);
}

// The pixel of the last located point.
void located_pixel(int32_t& ix, int32_t& iy) {
  double px = 0.0, py = 0.0;
  ZCNXY3(XJPLST.XLOC, XJPLST.YLOC, XJPLST.ZLOC, px, py);
  ix = NINT(px);
  iy = NINT(py);
}

// The world point of a pixel on the current plane.
void world_of_pixel(int32_t ix, int32_t iy, double& x, double& y, double& z) {
  ZCNIXY(ix, iy, x, y);
  z = 0.0;
  FSCRPT(x, y, z);
}

// The feedback figure of the current kind at a pixel.
void draw_figure(int32_t ix, int32_t iy) {
  double x = 0.0, y = 0.0, z = 0.0;
  world_of_pixel(ix, iy, x, y, z);
  FASDRW(x, y);
}

void erase_readout() {
  double none = -1.0e19, zero = 0.0;
  DISTRA(none, zero, zero);
}

// A function key read after the escape byte (the ring holds bytes).
int32_t next_key_byte() {
  int32_t key = 0;
  read_key(key);
  return key & 0xff;
}

}  // namespace

// ---- The last located point ---------------------------------------------------------

void set_last_located_point(double& x, double& y, double& z) {
  XJPLST.XLOC = x;
  XJPLST.YLOC = y;
  XJPLST.ZLOC = z;
}

void reset_located_point() {
  XJPLST.XLOC = XJPLST.YLOC = XJPLST.ZLOC = 0.0;
}

TextRef located_point_text() { return XJPLST.text.ref(); }

// ---- Locating a point -------------------------------------------------------------------

namespace {
// Locates on the view window; typed coordinates (already the last located
// point) count as the left button.
void locate_point(double& x, double& y, double& z, int32_t& code, int32_t& shape) {
  int32_t view = 1;
  SELVP(view);
  GCURSZ0(code, x, y, z, shape);
  if (code == kTyped) {
    x = XJPLST.XLOC;
    y = XJPLST.YLOC;
    z = XJPLST.ZLOC;
    code = 1;
  }
}
}  // namespace

void VGTPOI(double& x, double& y, double& z, int32_t& code) {
  int32_t oblique = 2;
  locate_point(x, y, z, code, oblique);
}

void VGTPO0(double& x, double& y, double& z, int32_t& code, int32_t& shape) {
  locate_point(x, y, z, code, shape);
  set_last_located_point(x, y, z);
}

void GCURSZ0(int32_t& code, double& x, double& y, double& z, int32_t& shape) {
  int32_t s = XJCMG.ICURAC < 0 ? 0 : shape;
  set_cursor_shape(s);
  for (;;) {
    int32_t kind = std::abs(XJCMG.ICURAC);
    set_cursor_kind(kind);
    int32_t outside = 0;
    LOCPK01(x, y, z, outside, code, shape);
    if (outside == 0 || code > 2) break;
    // A left or middle click outside the view: say so and locate again.
    int32_t message = kOutsideViewport;
    CERRZ(message);
  }
  hide_cursor();
}

void LOCPK01(double& x, double& y, double& z, int32_t& outside, int32_t& code, int32_t& shape) {
  bool first_poll = true;
  int32_t ix = 0, iy = 0;
  for (;;) {  // start or restart
    flush_keys();
    flush_buttons();
    int32_t dropped = 0;
    read_key(dropped);
    int32_t last_x = kNoPixel, last_y = kNoPixel;
    bool figure_drawn = false, preview_drawn = false;
    int32_t figure_x = 0, figure_y = 0, preview_x = 0, preview_y = 0;
    outside = 0;
    int32_t still = -9999;
    int32_t width = 1, solid = 0;
    GLINWD(width);
    LINSTY(solid);
    if (XJCMG.ICURAC != 0) {
      int32_t fx = 0, fy = 0;
      located_pixel(fx, fy);
      set_crosshair_pos(fx, fy);
    }

    for (;;) {  // one poll
      code = 0;
      if (first_poll) {
        poll_event(code);
        first_poll = false;
      } else {
        wait_event_blocking(code);
      }
      if (code == 5) {  // Ctrl+A break: at once, the feedback left as it is
        end_lines();
        return;
      }
      if (code == 0) {
        int32_t key = 0;
        read_key(key);
        if (key != 0) {
          key &= 0xff;
          if (key == ' ' || key == 10 || key == 13) {
            code = kTyped;
            outside = 0;
            break;
          }
          if (key == kFunctionKey) {
            int32_t f = next_key_byte();
            if (f >= 61 && f <= 68) {
              ZOOM_PAN_KEYS(f, ix, iy);
              figure_drawn = preview_drawn = false;  // the view was drawn anew
              continue;
            }
            code = 0;
            outside = 0;
            break;
          }
          if (zoom_pan_locating == 1) {
            CPBEL4();
            continue;
          }
          if (key == '!' || key == 27) {
            code = 4;
            PUCK0();
            break;
          }
          code = kOrdinaryKey;
          outside = 0;
          break;
        }
      }
      read_pointer(x, y, outside);
      ix = NINT(x);
      iy = NINT(y);
      z = 0.0;
      FSCRP1(x, y, z);
      if (code > 4) code = 4;
      if (code > 0) {
        PUCK0();
        break;
      }
      if (outside != 0) continue;
      if (std::abs(ix - last_x) <= kTolerance && std::abs(iy - last_y) <= kTolerance) {
        if (still < kStillLimit) ++still;
      } else {
        still = 0;
        last_x = ix;
        last_y = iy;
      }
      if (still != 0) continue;
      // The pointer has just moved: the feedback follows it.
      if (XJFCIR.IFASKD > 0) {
        hide_cursor();
        if (figure_drawn) draw_figure(figure_x, figure_y);
        draw_figure(ix, iy);
        figure_drawn = true;
        figure_x = ix;
        figure_y = iy;
      }
      if (XJCMG.IMAPON != 0) {
        hide_cursor();
        if (preview_drawn) RAMDRW(preview_x, preview_y);
        RAMDRW(ix, iy);
        preview_drawn = true;
      }
      preview_x = ix;
      preview_y = iy;
      double wx = 0.0, wy = 0.0, wz = 0.0;
      world_of_pixel(ix, iy, wx, wy, wz);
      DISTRA(wx, wy, wz);
      int32_t kind = std::abs(XJCMG.ICURAC);
      set_cursor_kind(kind);
    }

    // End of a pass: the feedback is taken off the view.
    if (XJFCIR.IFASKD > 0) {
      if (figure_drawn) draw_figure(figure_x, figure_y);
    } else if (XJCMG.IMAPON != 0 && preview_drawn) {
      RAMDRW(preview_x, preview_y);
    }
    erase_readout();

    if (code != kOrdinaryKey) break;
    // An ordinary key is dropped and the locate starts again.
    hide_cursor();
    const int32_t active = XJCMG.ICURAC;
    XJCMG.ICURAC = 0;
    int32_t view = 1;
    SELVP(view);
    XJCMG.ICURAC = active;
    cursor_shape_and_kind(shape);
    int32_t fx = 0, fy = 0;
    located_pixel(fx, fy);
    set_crosshair_pos(fx, fy);
    SETLWD();
    normal_lines();
  }

  if (code == kTyped) {
    int32_t cancel = 0;
    READ_TYPED_IN_COORDS(XJPLST.XLOC, XJPLST.YLOC, XJPLST.ZLOC, x, y, z, XJCMG.ICURAC, shape, cancel);
    if (cancel != 0) {
      code = 4;
      end_lines();
      return;
    }
  }
  if (outside == 0) set_crosshair_pos(ix, iy);
  end_lines();
}

void READ_TYPED_IN_COORDS(double& xl, double& yl, double& zl, double& x, double& y, double& z, int32_t& act,
                          int32_t& shape, int32_t& cancel) {
  // A cancelled entry leaves the last located point as it was.
  double tx = xl, ty = yl, tz = zl;
  READ2V(tx, ty, tz, cancel);
  if (cancel != 0) return;
  xl = tx;
  yl = ty;
  zl = tz;
  x = xl;
  y = yl;
  z = zl;
  int32_t view = 1;
  SELVP(view);
  XJCMG.ICURAC = act;
  cursor_shape_and_kind(shape);
}

void ZOOM_PAN_KEYS(int32_t& key, int32_t& ix, int32_t& iy) {
  // The keys' zoom steps (by the whole in-line factor) and pan steps.
  static constexpr int32_t kSteps[8] = {2, 3, 10, 5, 11, 13, 12, 14};
  const int32_t target = IGETVP();
  const double lx = XJPLST.XLOC, ly = XJPLST.YLOC, lz = XJPLST.ZLOC;
  hide_cursor();
  int32_t step = kSteps[key - 61];
  if (step <= 5)
    ZOOMIN_OUT(step);
  else
    PAN_UPDOWN(step);
  CHECK_BMP_UPDATE();
  int32_t t = target;
  SELVP(t);
  XJPLST.XLOC = lx;
  XJPLST.YLOC = ly;
  XJPLST.ZLOC = lz;
  located_pixel(ix, iy);
  if (key <= 63 && XJCMG.ICURAC == 0) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    QVPSIZ_CUR(x, y, w, h);
    int32_t cx = w / 2, cy = h / 2;
    move_pointer(cx, cy);
  } else {
    set_crosshair_pos(ix, iy);
  }
}

void CHECK_BMP_UPDATE() {
  if (background_update_pending() == 0) return;
  constexpr int32_t kQuietHsec = 100;
  int32_t start = 0, now = 0;
  clock_hsec(start);
  for (;;) {
    pump_once();
    if (message_waiting() != 0) return;
    clock_hsec(now);
    if (clock_hsec_diff(start, now) > kQuietHsec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  zoom_running() = 0;
  int32_t plain = 0;
  DRAW_BG_MAP_FG(plain);
  background_update_pending() = 0;
  flush_drawing();
}

// ---- The pan locate ----------------------------------------------------------------------

void GCURSZ_PAN(int32_t& code, double& x, double& y, double& z) {
  for (;;) {
    int32_t outside = 0;
    LOCPK_PAN(x, y, z, outside, code);
    if (outside == 0 || code > 2) break;
    int32_t message = kOutsideViewport;
    CERRZ(message);
  }
  hide_cursor();
}

void LOCPK_PAN(double& x, double& y, double& z, int32_t& outside, int32_t& code) {
  bool first_poll = true;
  flush_keys();
  flush_buttons();
  int32_t dropped = 0;
  read_key(dropped);
  int32_t last_x = kNoPixel, last_y = kNoPixel, still = -9999;
  int32_t ix = 0, iy = 0;
  for (;;) {
    code = 0;
    if (first_poll) {
      poll_event(code);
      first_poll = false;
    } else {
      wait_event_blocking(code);
    }
    read_pointer(x, y, outside);
    ix = NINT(x);
    iy = NINT(y);
    z = 0.0;
    FSCRP1(x, y, z);
    if (code > 4) code = 4;
    if (code > 0) break;
    if (outside != 0) continue;
    if (std::abs(ix - last_x) <= kTolerance && std::abs(iy - last_y) <= kTolerance) {
      if (still < kStillLimit) ++still;
      continue;
    }
    still = 0;
    last_x = ix;
    last_y = iy;
    if (pan_drag.on != 0) {
      // The background picture shown shifted by the drag.
      int32_t dx = ix - pan_drag.anchor_x, dy = pan_drag.anchor_y - iy;
      restore_background_at(dx, dy, pan_drag.last_dx, pan_drag.last_dy);
      pan_drag.last_dx = dx;
      pan_drag.last_dy = dy;
    }
  }
  PUCK0();
  if (outside == 0) {
    set_crosshair_pos(ix, iy);
    pan_drag.anchor_x = ix;
    pan_drag.anchor_y = iy;
    pan_drag.last_dx = pan_drag.last_dy = 0;
  }
}

// ---- The cross-hair's fixed point ---------------------------------------------------------

void SETCUR(double& x, double& y, double& z) {
  double px = x, py = y, pz = z;
  if (z != kViewCoordinates) {
    XJPLST.XLOC = x;
    XJPLST.YLOC = y;
    XJPLST.ZLOC = z;
    SCRPTZ(px, py, pz);
  }
  int32_t ix = 0, iy = 0;
  ZCONXY(px, py, ix, iy);
  SETCUI(ix, iy);
}

void SETCUI(int32_t& ix, int32_t& iy) {
  XJCMG.IXCUR = ix;
  XJCMG.IYCUR = iy;
  if (std::max(std::abs(ix), std::abs(iy)) <= kDevicePixelLimit) set_crosshair_pos(ix, iy);
}

void RSETCU() { set_crosshair_pos(XJCMG.IXCUR, XJCMG.IYCUR); }

// ---- The drag preview's start and stop --------------------------------------------------

void SETMAP(int32_t& flag, double& x, double& y, double& z) {
  DragCapture& c = drag_capture();
  c.replay_target = -99;  // rebuilt at the next replay
  int32_t reset = 0;
  double none = -99999.0;
  if (x <= kNoBasePoint) {
    // No base point: the last capture is enabled (or disabled) again.
    PXFIL1(reset, none, none, none);
    c.count = flag == 1 ? c.saved_count : -99;
  } else {
    if (flag == 1) PXFIL1(reset, none, none, none);
    XJCMG.XBASE = x;
    XJCMG.YBASE = y;
    XJCMG.ZBASE = z;
    if (c.count >= 0) c.saved_count = c.count;
    if (flag == 1) {
      if (c.count < 0) {
        // Coarser arcs and curves while capturing; kept once however often started.
        c.saved_factor = arc_coarseness();
        set_arc_coarseness(2.0 * c.saved_factor);
      }
      c.count = 0;
      c.on = 1;
    } else {
      if (c.count >= 0 && c.saved_factor != 0.0) {
        set_arc_coarseness(c.saved_factor);
        c.saved_factor = 0.0;
      }
      c.count = -99;
      c.on = 0;
    }
  }
  XJCMG.IMAPON = flag;
}

double saved_arc_coarseness() { return drag_capture().saved_factor; }

// ---- Dialogs ----------------------------------------------------------------------------------

void MENLOC(int32_t& choice, int32_t& first, int32_t& count, int32_t& status, int32_t& title) {
  hide_cursor();
  flush_drawing();
  run_choice_dialog(choice, first, count, status, title);
  int32_t shown = 0;
  restore_background(shown);
}
