// Rubber boxes: two located corners, the box drawn in complement mode, an
// optional confirmation; the zoom window; and two small helpers of the
// selection (an entity's layer, the whole-drawing range).
#include "graphics/rubber_boxes.h"

#include <cmath>

#include "database/entity_records.h"
#include "database/counters.h"
#include "database/selection_range.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/cursors.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kLocateCorner = 1101;    // "Locate corner of Box"
constexpr int32_t kLocatePoint = 1181;     // "Locate point. Use SHIFT key if NOT snapping to a Point"
constexpr int32_t kSameXOrY = 1284;        // "At same X or Y Coordinates"
constexpr int32_t kProductName = 3152;
constexpr int32_t kConfirm = 3153;         // "Confirm:"
constexpr int32_t kOk = 1551, kChange = 3142, kOptions = 3186, kCancel = 1550;

void cursor_active(int32_t value) { CURACT(value); }

void oblique_cursor_off() {
  int32_t off = 0;
  OBLSTY(off);
}

void finish_box() {
  cursor_active(0);
  int32_t restore = -1;
  OBLSTY(restore);
}

// Locates one corner through the one-point locate, mapped onto the view plane.
void locate_corner(double& x, double& y, int32_t& code, int32_t prompt) {
  int32_t point = 0, mode = 0;
  double z = 0.0;
  SEL1PT(point, x, y, z, code, prompt, mode);
  if (code <= 2) SCRPTZ(x, y, z);
}

// The world corners of the view's first and last pixels.
void whole_view(double& x1, double& y1, double& x2, double& y2) {
  int32_t zero = 0, right = XJGWID.IWIDTH - 1, top = XJGWID.IHEIGHT - 1;
  ZCNIXY(zero, zero, x1, y1);
  ZCNIXY(right, top, x2, y2);
}

}  // namespace

void VBOX1(double& x1, double& y1, double& x2, double& y2, int32_t& result, int32_t& prompt, int32_t& dialog,
           int32_t& cancelled) {
  cancelled = 0;
  oblique_cursor_off();
  result = 1;
  for (;;) {
    const int32_t message = prompt != 0 ? prompt : kLocatePoint;
    cursor_active(0);
    int32_t code = 0;
    locate_corner(x1, y1, code, message);
    if (code == 5) {
      cancelled = 1;
      result = 0;
      break;
    }
    if (code > 2) break;
    // The rubber box from the first corner to the pointer, no locate cursor.
    cursor_active(-2);
    locate_corner(x2, y2, code, message);
    if (code == 5) {
      cancelled = 1;
      result = 0;
      break;
    }
    cursor_active(0);
    hide_cursor();
    if (code > 2) break;
    if (x2 == x1 || y2 == y1) {
      int32_t refused = kSameXOrY;
      CERRZ(refused);
      continue;
    }
    int32_t target = XJVPMD.IVPLST;
    SELVP(target);
    LBOX1(x1, y1, x2, y2);
    if (dialog == 3) {  // the box stays on the view
      result = 0;
      break;
    }
    // The view with the box becomes the background picture under the dialog.
    int32_t flags = 2, exists = 0;
    save_background(flags, exists);
    flags = exists;
    if (dialog == 1 || dialog == 2) {
      int32_t text = kConfirm, title = kProductName, b1 = kOk, b2 = kChange;
      int32_t b3 = dialog == 1 ? kOptions : kCancel, b4 = dialog == 1 ? kCancel : 0;
      run_dialog_paper_area(text, title, b1, b2, b3, b4, code);
    }
    restore_background(flags);
    target = XJVPMD.IVPLST;
    SELVP(target);
    XJVPMD.IVPLST = IGETVP();
    LBOX1(x1, y1, x2, y2);  // removes it
    if (code == 2) continue;  // "Change", or a middle-button corner without dialog
    // The view without the box becomes the background picture.
    save_background(flags, exists);
    result = code - 1;
    break;
  }
  finish_box();
}

void VBOX_CORE_0(double& x1, double& y1, double& x2, double& y2, int32_t& cancelled) {
  cancelled = 1;
  oblique_cursor_off();
  int32_t kept_x = -9999, kept_y = -9999;
  double kept[3] = {0.0, 0.0, 0.0};
  double cx[2] = {0.0, 0.0}, cy[2] = {0.0, 0.0};
  for (int32_t i = 0; i < 2;) {
    int32_t shape = i == 0 ? 2 : 0;
    cursor_active(i == 0 ? 0 : 2);
    int32_t none = 0;
    set_cursor_shape(none);
    int32_t prompt = kLocateCorner;
    C_PRNTZ(prompt);
    set_cursor_kind(XJCMG.ICURAC);
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t code = 0;
    VGTPO0(x, y, z, code, shape);
    SCRPTY(x, y, z, cx[i], cy[i]);
    int32_t ix = 0, iy = 0;
    ZCONXY(cx[i], cy[i], ix, iy);
    if (code == 2) {  // the whole view
      hide_cursor();
      whole_view(x1, y1, x2, y2);
      cancelled = 0;
      finish_box();
      return;
    }
    if (code != 1) {
      hide_cursor();
      finish_box();
      return;
    }
    if (std::abs(ix - kept_x) < 2 || std::abs(iy - kept_y) < 2) {
      int32_t refused = kSameXOrY;
      CERRZ(refused);
      // Back on the first corner, which is also the last located point again,
      // so that the rubber box of the next locate starts there and not at
      // the refused corner.
      SETCUR(kept[0], kept[1], kept[2]);
      continue;
    }
    kept_x = ix;
    kept_y = iy;
    kept[0] = x;
    kept[1] = y;
    kept[2] = z;
    SETCUR(x, y, z);
    ++i;
  }
  hide_cursor();
  x1 = cx[0];
  y1 = cy[0];
  x2 = cx[1];
  y2 = cy[1];
  cancelled = 0;
  finish_box();
}

void VBOX_CORE_1(double& x1, double& y1, double& x2, double& y2, int32_t& cancelled) {
  cancelled = 0;
  oblique_cursor_off();
  hide_cursor();
  whole_view(x1, y1, x2, y2);
  finish_box();
}

void VBOX2(double* x, double* y, int32_t& result) {
  result = 1;
  int32_t cancelled = 0;
  VBOX_CORE_0(x[0], y[0], x[1], y[1], cancelled);
  if (cancelled != 0) {
    result = 4;
    return;
  }
  VBOX_CORE_1(x[2], y[2], x[3], y[3], cancelled);
  if (cancelled != 0) result = 4;
}

void VRECT(double& xb, double& yb, double& xv, double& yv, double& factor, int32_t& result) {
  double x[4] = {}, y[4] = {};
  VBOX2(x, y, result);
  if (result > 2) return;
  double px[4] = {}, py[4] = {};
  for (int32_t i = 0; i < 4; ++i) ZCNXY1(x[i], y[i], px[i], py[i]);
  const double fx = std::fabs((px[3] - px[2]) / (px[1] - px[0]));
  const double fy = std::fabs((py[3] - py[2]) / (py[1] - py[0]));
  factor = std::fmin(fx, fy);  // the whole box fits the view
  xb = (x[0] + x[1]) / 2;
  yb = (y[0] + y[1]) / 2;
  xv = (x[3] + x[2]) / 2;
  yv = (y[3] + y[2]) / 2;
}

void WIPE_BOX(int32_t& mode) {
  if (mode != 1) {
    int32_t shown = 0;
    restore_background(shown);
  }
  XJMODX.readout_suppressed = 0;
}

int32_t IENT_GETLAY(int32_t& kind, int32_t& number) {
  int32_t word = 0;
  switch (kind) {
    case 2: NSTLIN(number); word = XJLLAY.layer_word; break;
    case 3: GSTCUR(number); word = XJCURV.rec.word(curve_word::kLayer); break;
    case 4: GSTCIR(number); word = XJCIRC.rec.word(circle_word::kLayer); break;
    case 5: GSTSTR(number); word = XJTEXT.rec.word(symbol_word::kLayer); break;
    case 6: GSTPLA(number); word = XJPLAN.rec.word(plane_word::kLayer); break;
    default: return 0;
  }
  return IGETLAY(word);
}

void RANGE_1() {
  XJRANG.last_entity = 0;
  XJRANG.last_kind = 0;
  XJRANG.resume_index = 1;
  int32_t view = 1;
  SELVP(view);
  for (int32_t i = 0; i < 6; ++i) XJRANG.extents[i] = XJCONT.extents[i];
  int32_t whole = 1;
  SET_WHOLDR(whole);
  int32_t width = 0, height = 0;
  GETWN1(width, height);
  XJRANG.pixels[0] = width - 1;
  XJRANG.pixels[1] = 1;
  XJRANG.pixels[2] = height - 1;
  XJRANG.pixels[3] = 1;
}
