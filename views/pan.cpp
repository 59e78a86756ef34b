// The pan command and its cores: one step that brings a point given in view
// pixels to the view centre, and the drag pan, whose pairs of located points
// move the drawing point picked first to where the second point was located.
// Each accepted pan pushes the view it leaves onto the view history.
#include "database/counters.h"
#include "database/extents.h"
#include "database/interactive_state.h"
#include "database/local_axes.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/point_transforms.h"
#include "graphics/cursors.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "views/navigation.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_history.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kLocateDrawingPoint = 1100;
constexpr int32_t kLocateScreenPoint = 1183;
constexpr int32_t kPanViewWindow = 1;

void pan_select_view_window() {
  int32_t view = kPanViewWindow;
  SELVP(view);
}

// Moves the view so that world point a comes to lie where b lies now.
void shift_view(double ax, double ay, double bx, double by) {
  int32_t push = 0;
  GLEVEL(push);
  XJGSCA.X0 += ax - bx;
  XJGSCA.Y0 += ay - by;
  CLIDEF();
}

}  // namespace

void XJ_PAN() {
  XJZPAR.zoomed_all = 0;
  set_subdrawing_stale(1);
  SET_NOLOCK();
  int32_t drag = 0;
  XJPAN(drag);
  LOCKOF();
}

void XJPAN(int32_t& code) {
  XJZPAR.wheel_position = 0;
  clear_viewport_clip_flag();
  if (NOENTI() != 0) return;
  if (code == 0) {
    NEW_PAN();
    return;
  }
  int32_t status = 0;
  GPAN(code, status);
  redraw_after_view_change(true, false);
}

void GPAN(int32_t& code, int32_t& status) {
  status = 0;
  XJZPAR.fit = 0;
  pan_select_view_window();
  double tx = 0.0, ty = 0.0, tz = 0.0;
  GET_WHEEL_PAN_POSN(code, tx, ty, tz);
  SCRPTZ(tx, ty, tz);
  pan_select_view_window();
  int32_t w = 0, h = 0;
  GETWN1(w, h);
  int32_t cx = w / 2, cy = h / 2;
  double rx = 0.0, ry = 0.0;
  ZCNIXY(cx, cy, rx, ry);
  shift_view(tx, ty, rx, ry);
}

// ---- The drag pan ------------------------------------------------------------------------

void NEW_PAN() {
  XJZPAR.wheel_position = 0;
  clear_viewport_clip_flag();
  set_pan_cursor();
  for (;;) {
    int32_t status = 0;
    GNEWPAN(status);
    if (status == 1) break;
    IROTL0();
    int32_t ask = -1;
    if (IMODE_RENDER(ask) == 1) {
      int32_t shaded = 3;
      XJSHAD(shaded, status);
    } else {
      // The redraw is no drag preview: the preview's recording stays off.
      int32_t recording = -99, plain = 0;
      SWAP(drag_capture().count, recording);
      DRAW_BG_MAP_FG(plain);
      SWAP(drag_capture().count, recording);
    }
  }
  clear_pan_cursor();
}

void GNEWPAN(int32_t& status) {
  XJZPAR.fit = 0;
  pan_drag.on = 0;
  pan_select_view_window();
  double ax = 0.0, ay = 0.0, az = 0.0, bx = 0.0, by = 0.0, bz = 0.0;
  GET_NEW_PAN_START(ax, ay, az, status);
  if (status == 1) return;
  // While the second point is located the picture follows the pointer.
  pan_drag.on = 1;
  GET_NEW_PAN_DEST(ax, ay, az, bx, by, bz, status);
  pan_drag.on = 0;
  if (status == 1) return;
  shift_view(ax, ay, bx, by);
}

void GET_NEW_PAN_START(double& x, double& y, double& z, int32_t& status) {
  status = 0;
  int32_t message = kLocateDrawingPoint;
  C_PRNTZ(message);
  zoom_pan_locating = 1;
  int32_t inactive = 0;
  CURACT(inactive);
  int32_t key = 0;
  VGTPAN(x, y, z, key);
  zoom_pan_locating = 0;
  if (key > 2) status = 1;
}

void GET_NEW_PAN_DEST(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& status) {
  status = 0;
  SETCUR(x1, y1, z1);
  SCRPTZ(x1, y1, z1);
  int32_t message = kLocateScreenPoint;
  C_PRNTZ(message);
  zoom_pan_locating = 1;
  int32_t key = 0;
  VGTPAN(x2, y2, z2, key);
  SCRPTZ(x2, y2, z2);
  zoom_pan_locating = 0;
  if (key > 2) status = 1;
}

void VGTPAN(double& x, double& y, double& z, int32_t& key) {
  pan_select_view_window();
  GCURSZ_PAN(key, x, y, z);
  XJPLST.XLOC = x;
  XJPLST.YLOC = y;
  XJPLST.ZLOC = z;
}
