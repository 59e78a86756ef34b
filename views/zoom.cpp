// The zoom command and its core. Every accepted view change pushes the view
// it leaves onto the view history before the mapping changes, then re-derives
// the display scale; a refused or cancelled one changes nothing.
#include "views/zoom.h"

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/extents.h"
#include "database/local_axes.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/rubber_boxes.h"
#include "import/import_state.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "views/pick_aid_redraw.h"
#include "views/upcalls.h"
#include "views/view_history.h"
#include "views/view_state.h"

namespace {

constexpr double kZoomInLimit = 1e10;
// A share of the window kept free at each side, held as the float value widened to double.
constexpr double kFitMargin = static_cast<double>(0.004f);
constexpr int32_t kReadoutHeight = 17;
constexpr int32_t kCannotZoomIn = 1201;
constexpr int32_t kLocateCentre = 1213;
constexpr int32_t kViewWindow = 1;

void select_view_window() {
  int32_t view = kViewWindow;
  SELVP(view);
}

// True when the extents hold no entity (their reset values).
bool extents_empty(const double* e) { return e[0] < e[1] || e[2] < e[3]; }

}  // namespace

// ---- The command ------------------------------------------------------------------------

namespace {

// The zoom command of one mode; the view is drawn after each zoom when
// drawn is true, else only set.
void zoom_in_mode(int32_t& mode, bool drawn) {
  // Clears any wheel position so that GZOOM takes the centre from a locate. This and the clip flag
  // are reset even when the drawing is empty and nothing else happens.
  XJZPAR.wheel_position = 0;
  clear_viewport_clip_flag();
  if (NOENTI() != 0) return;
  XJZPAR.factor = kZoomFactor;
  double factor = 0.0;
  bool repeat = false;
  int32_t gmode = 0;
  switch (mode) {
    case -3: gmode = -3; break;
    case 9: gmode = 9; break;
    case -1:
      gmode = 1;
      XJZPAR.zoomed_all = 1;
      break;
    case 3:
      XJZPAR.zoomed_all = 0;
      gmode = -2;
      repeat = true;
      break;
    // The factor stays 0, which leaves the choice of scale to XJSSC.
    case 5: gmode = -1; break;
    case 6:
    case 7:
      XJZPAR.zoomed_all = 0;
      gmode = -1;
      // With a zoom factor of about 1.709, mode 6 enlarges by it and mode 7 passes about 0.585.
      factor = mode == 6 ? XJZPAR.factor : 1.0 / XJZPAR.factor;
      repeat = true;
      break;
    case 8: {
      // Mode 8 is handed over whole to XJVIEW, so neither GZOOM nor the redraw below runs.
      int32_t revert = -1;
      XJVIEW(revert);
      return;
    }
    default: return;
  }
  // A repeating mode ends when GZOOM reports a cancel or a refusal. With GPS centring in force it
  // zooms once instead of going round again.
  if (XJZPAR.gps_status == 1 && XJZPAR.gps_autocen == 1) repeat = false;
  for (;;) {
    int32_t status = 0;
    GZOOM(gmode, factor, status);
    if (status == 1) return;
    // Reached also when a fit found empty extents, since GZOOM then returns status 0 with the view
    // unchanged.
    if (drawn) redraw_after_view_change(XJZPAR.draw_to_image == 0 && XJZPAR.image_zoom == 0);
    if (!repeat) return;
  }
}

}  // namespace

void XJZOOM(int32_t& mode) { zoom_in_mode(mode, true); }

void ZOOM_ALL_UNDRAWN() {
  int32_t fit = -1;
  zoom_in_mode(fit, false);
}

void redraw_after_view_change(bool hourglass_off, bool hourglass_on) {
  IROTL0();
  int32_t ask = -1;
  // The shaded view leaves here, before any wait cursor handling, so neither hourglass argument
  // matters for it.
  if (IMODE_RENDER(ask) == 1) {
    int32_t shaded = 3, status = 0;
    XJSHAD(shaded, status);
    CHECK_HIGHLITE();
    return;
  }
  int32_t on = 1, off = 0;
  if (hourglass_on) HOURGLASS(on);
  int32_t recording = -99;
  // Parks the drag capture's count and puts -99 in its place while the picture is drawn; the
  // second SWAP brings it back, so no path between the two may return early.
  SWAP(drag_capture().count, recording);
  if (XJZPAR.background_redraw != 0) {
    REDRAW_BG();
  } else if (XJZPAR.in_line != 0) {
    int32_t plain = 0;
    DRAW_BG_MAP_FG(plain);
  } else {
    int32_t whole = 2;
    XJWAL_P(whole);
    flush_drawing();
  }
  SWAP(drag_capture().count, recording);
  // A zoom or pan during a locate took the pick aid's markers away with the
  // old picture.
  CHECK_HIGHLITE();
  if (hourglass_off) HOURGLASS(off);
}

// ---- The core ----------------------------------------------------------------------------

void GZOOM(int32_t& gmode, double& factor, int32_t& status) {
  // Each branch finds a target point (tx, ty), a reference point (rx, ry) in the present mapping
  // and a scale. The common end then brings the target to the pixel where the reference lies now.
  status = 0;
  XJZPAR.fit = 0;
  XJZPAR.zoom_out = 0;
  select_view_window();
  double tx = 0.0, ty = 0.0, rx = 0.0, ry = 0.0, scale = 0.0;
  int32_t k = -1;
  if (gmode == -2) {
    int32_t cancelled = 0;
    GET_ZOOMIN_RECT(tx, ty, rx, ry, scale, cancelled);
    if (cancelled != 0) {
      status = 1;
      return;
    }
  } else if (gmode == 1 || gmode == -3 || gmode == 9) {
    GET_ZOOM_FIT_PARAMS(gmode, tx, ty, rx, ry, scale);
    // Nothing in the extents: the present view stays (it is redrawn).
    if (!(scale > 0.0)) return;
  } else {
    // k tells XJSSC whether a scale is supplied: 0 when the factor is 0 and the scale is still
    // open, -1 once one has been worked out.
    k = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (IAUTOZOOM_1TO1() == 1) {
      AUTOZOOM_1TO1(x, y, z);
    } else if (XJZPAR.wheel_position == 0) {
      int32_t cancelled = 0;
      GET_ZOOM_POSN(x, y, z, XJZPAR.zoom_out, cancelled);
      if (cancelled != 0) {
        status = 1;
        return;
      }
    } else {
      GET_WHEEL_ZOOM_POSN(x, y, z);
    }
    SCRPTZ(x, y, z);
    tx = x;
    ty = y;
    select_view_window();
    int32_t w = 0, h = 0;
    GETWN1(w, h);
    int32_t cx = w / 2, cy = h / 2;
    ZCNIXY(cx, cy, rx, ry);
    if (factor != 0.0) {
      // A middle click sets zoom_out and turns the direction round: mode 7's factor 0.585 is then
      // divided by, which enlarges by 1.709. GZOOM clears the flag on entry, so the reversal lasts
      // for one zoom.
      scale = XJZPAR.zoom_out != 0 ? XJGSCA.SX / factor : XJGSCA.SX * factor;
      k = -1;
    }
  }
  // Must come before the push, so that a refused zoom leaves neither a history level nor a changed
  // view.
  if (IZOOM_TOO_CLOSE(scale) == 1) {
    status = 1;
    return;
  }
  int32_t push = 0;
  // Pushes the view being left, so it has to run before XJGSCA is touched.
  GLEVEL(push);
  int32_t px = 0, py = 0;
  // The reference's pixel is taken under the old scale and converted back under the new one; the
  // origin moves by the difference. If the pixel now reads 40 and the target is 30, X0 drops by 10
  // and the pixel shows 30.
  ZCONXY(rx, ry, px, py);
  if (scale != 0.0) XJGSCA.SX = XJGSCA.SY = scale;
  XJSSC(k, scale);
  double rx2 = 0.0, ry2 = 0.0;
  ZCNIXY(px, py, rx2, ry2);
  XJGSCA.X0 += tx - rx2;
  XJGSCA.Y0 += ty - ry2;
  CLIDEF();
}

int32_t IZOOM_TOO_CLOSE(double& scale) {
  if (scale == 0.0) return 0;
  // The limit itself is still accepted. K = 4 allows up to 2.5e9, while K = 0.5 counts as 1 and
  // allows 1e10.
  if (scale <= kZoomInLimit / std::max(XJDSCL.K, 1.0)) return 0;
  int32_t message = kCannotZoomIn;
  CERRZ(message);
  return 1;
}

void GET_ZOOM_POSN(double& x, double& y, double& z, int32_t& zoomout, int32_t& status) {
  status = 0;
  int32_t message = kLocateCentre;
  C_PRNTZ(message);
  zoom_pan_locating = 1;
  int32_t code = 0;
  VGTPOI(x, y, z, code);
  // zoomout is set here but never cleared, so the caller must reset it first. Codes above 2 count
  // as a cancel.
  if (code == 2) zoomout = 1;
  zoom_pan_locating = 0;
  if (code > 2) status = 1;
}

void GET_ZOOMIN_RECT(double& xc, double& yc, double& cx, double& cy, double& scale, int32_t& status) {
  status = 0;
  int32_t code = 2;
  double magnification = 1.0;
  zoom_pan_locating = 1;
  VRECT(xc, yc, cx, cy, magnification, code);
  zoom_pan_locating = 0;
  if (code > 2) status = 1;
  // Also computed for a cancelled box, where GZOOM returns without using it.
  scale = XJGSCA.SX * magnification;
}

void GET_ZOOM_FIT_MARGIN(double& margin) {
  if (XJZPAR.no_margin != 0 || IS_SINGLE_BITMAP() != 0 || INQ_HAS_BASE_BITMAP() != 0)
    margin = 0.0;
  else
    margin = kFitMargin;
}

void set_zoom_fit_flag(int32_t& on) { XJZPAR.fit = on; }

void GET_ZOOM_FIT_PARAMS(int32_t& gmode, double& xc, double& yc, double& cx, double& cy, double& scale) {
  XJZPAR.fit = 1;
  // Pairs run maximum first: x max, x min, y max, y min.
  double e[6];
  if (XJCONT.range_box_on == 1)
    GET_ZOOM_RANGE(e);
  else
    CALC_RANGE(e);
  int32_t w = 0, h = 0;
  GETWN1(w, h);
  double mx = 0.0, my = 0.0;
  if (XJZPAR.image_zoom != 0) {
    mx = XJZPAR.image_margin_x;
    my = XJZPAR.image_margin_y;
  } else {
    double m = 0.0;
    GET_ZOOM_FIT_MARGIN(m);
    mx = m;
    // Other viewports get a taller margin for a readout of 17 pixels, 1.5 times over, held between
    // m and 2m. With m = 0.004, a height of 5000 gives 0.0051, while 1000 would give 0.0255 and is
    // held to 0.008.
    my = IGETVP() == kViewWindow ? m : std::clamp(1.5 * kReadoutHeight / h, m, 2.0 * m);
  }
  int32_t ix = NINT(w * mx), iy = NINT(h * my);
  ZCNIXY(ix, iy, cx, cy);
  if (extents_empty(e)) {
    // The decided rule for a drawing whose entities all stay out: keep the view.
    scale = 0.0;
    return;
  }
  double pxmin = 0.0, pxmax = 0.0, pymin = 0.0, pymax = 0.0;
  // Converts the four corners and takes their smallest and largest pixels, so the box holds even
  // if the mapping turns or mirrors the axes.
  const double corners[4][2] = {{e[0], e[2]}, {e[0], e[3]}, {e[1], e[2]}, {e[1], e[3]}};
  for (int32_t i = 0; i < 4; ++i) {
    double x = corners[i][0], y = corners[i][1], px = 0.0, py = 0.0;
    ZCNXY1(x, y, px, py);
    if (i == 0 || px < pxmin) pxmin = px;
    if (i == 0 || px > pxmax) pxmax = px;
    if (i == 0 || py < pymin) pymin = py;
    if (i == 0 || py > pymax) pymax = py;
  }
  const double aw = (1.0 - 2.0 * mx) * w, ah = (1.0 - 2.0 * my) * h;
  // How many times the usable span the extents fill at the present scale. In a window 1000 wide
  // with margin 0.004, 992 pixels are usable; extents of 1984 pixels give 2, and the scale is
  // halved.
  const double fx = std::fabs(pxmax - pxmin) / aw, fy = std::fabs(pymax - pymin) / ah;
  double f = 0.0, ax = 0.0, ay = 0.0;
  // Fit width ignores the height: the pymax side is put at the far end of the usable span, and a
  // tall drawing runs out of view at the other.
  if (gmode == 9) {
    f = fx;
    ax = pxmin;
    ay = pymax - ah * f;
  } else if (fx >= fy) {
    f = fx;
    ax = pxmin;
    // Half the spare length goes on each side. With ah = 500 and f = 2 the span is 1000 present
    // pixels; extents of 600 start 200 after its beginning.
    ay = pymin - (ah * f - (pymax - pymin)) / 2.0;
  } else {
    f = fy;
    ax = pxmin - (aw * f - (pxmax - pxmin)) / 2.0;
    ay = pymin;
  }
  ZCNXY2(ax, ay, xc, yc);
  // A single point has no span in either direction; 1 keeps the present scale.
  if (f == 0.0) f = 1.0;
  scale = XJGSCA.SX / f;
}

void GET_ZOOM_RANGE(double* ext) {
  const double* r = XJCONT.range_box;  // pairs x1, x2, y1, y2, z1, z2
  // The ordered range goes into the shared extents as well, because SCRMAX works from there.
  // Sorting each pair lets the caller give its ends in either order.
  double* d = XJCONT.extents;
  d[0] = std::max(r[0], r[1]);
  d[1] = std::min(r[0], r[1]);
  d[2] = std::max(r[2], r[3]);
  d[3] = std::min(r[2], r[3]);
  d[4] = std::max(r[4], r[5]);
  d[5] = std::min(r[4], r[5]);
  double screen[4];
  SCRMAX(d, screen);
  for (int32_t i = 0; i < 4; ++i) ext[i] = screen[i];
  ext[4] = ext[5] = 0.0;
}

void ZOOM_TO_RANGE(double* range) {
  // The fit reads its range from XJCONT, so the caller's range is lent to it there and the former
  // setting put back, also when XJZOOM returns early on an empty drawing.
  const int32_t kept_flag = XJCONT.range_box_on;
  double kept_range[6];
  std::copy(XJCONT.range_box, XJCONT.range_box + 6, kept_range);
  XJCONT.range_box_on = 1;
  std::copy(range, range + 6, XJCONT.range_box);
  int32_t draw = 0;
  SET_NO_DRA_W(draw);
  int32_t fit_range = -3;
  XJZOOM(fit_range);
  std::copy(kept_range, kept_range + 6, XJCONT.range_box);
  XJCONT.range_box_on = kept_flag;
}
