// The paper area placed on the drawing: the frame follows the cursor in XOR,
// a click fixes its corner, the frame stays with its corner mark while the
// confirmation asks; the print range's outline shows meanwhile.
#include "print/paper_area.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "database/line_widths.h"
#include "geometry/view_matrices.h"
#include "graphics/cursors.h"
#include "graphics/device_entries.h"
#include "graphics/feedback.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "print/print_options_dialogs.h"
#include "print/print_range.h"
#include "print/print_run.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"
#include "views/point_locate.h"

namespace {

constexpr int32_t kPaperPrompt = 1180;  // "Locate point. Use SHIFT key if snapping to a Point. ..."
constexpr int32_t kTooBigRun = 3187, kTooSmallRun = 3196, kRunLines = 8;
constexpr int32_t kPaperProduct = 3152, kPaperConfirm = 3153;
constexpr int32_t kPaperOk = 1551, kPaperChange = 3142, kPaperOptions = 3186, kPaperCancel = 1550;
constexpr int32_t kPaperFeedback = 78;
constexpr int32_t kPaperPixelLimit = 32765;
constexpr int32_t kOutlineWidthIndex = 24;
constexpr int32_t kXorLines = 2;

int32_t g_direct_print = 0;

// The view's plan rotation: cosine and sine.
void paper_plan_turn(double& c, double& s) {
  c = XJGROT.IROT != 0 ? XJGROT.ROTCOS : 1.0;
  s = XJGROT.IROT != 0 ? XJGROT.ROTSIN : 0.0;
}

// The frame's size in drawing units, turned with a quarter-turned view so
// that it matches the paper as it prints.
void paper_frame_size(double& w, double& h) {
  w = XJPRNT.area_width, h = XJPRNT.area_height;
  if (XJGROT.IROT != 0 && std::fabs(XJGROT.ROTSIN) > double(0.999f)) std::swap(w, h);
}

// The corner of a frame or square of w × h placed at (x, y) opposite it.
void paper_far_corner(double x, double y, double w, double h, double& fx, double& fy) {
  double c = 1.0, s = 0.0;
  paper_plan_turn(c, s);
  fx = x + s * h + c * w;
  fy = y + c * h - s * w;
}

// The corner mark's side: 0.2 paper inch in drawing units.
double corner_mark_side() {
  double m = double(0.2f) * print_options().print_scale;
  if (print_options().paper_units == 0) m *= double(25.4f);
  return m;
}

void paper_line_mode(int32_t mode) { LINMOD(mode); }

void paper_width_index(int32_t index) {
  XJCML.pen_width_index = index;
  SETLWD();
}

void show_paper_message_run(int32_t first) {
  int32_t count = kRunLines, bell = 1;
  C_MSG(count, first, bell);
}

void select_paper_target() {
  int32_t target = XJVPMD.IVPLST;
  SELVP(target);
}

}  // namespace

void set_paper_area_direct_print(int32_t direct) { g_direct_print = direct; }

void place_paper_area_centred() {
  GET_PAPER_DIMENSIONS();
  int32_t t = XJPRNT.print_range;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  GET_PRN_RANGE(t, x1, y1, x2, y2);
  const double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5;
  const double hw = XJPRNT.area_width * 0.5, hh = XJPRNT.area_height * 0.5;
  double* w = VWPRNT.stored_window;
  w[0] = cx - hw, w[1] = cy - hh, w[2] = cx + hw, w[3] = cy + hh;
  std::copy(w, w + 4, VWPRNT.paper_window);
}

void TEST_PRN_TOO_CLOSE(double& w, double& h, int32_t& status) {
  status = 0;
  int32_t zero = 0, right = XJGWID.IWIDTH, top = XJGWID.IHEIGHT;
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  ZCNIXY(zero, zero, ax, ay);
  ZCNIXY(right, top, bx, by);
  // The frame's far corner with the frame placed at the view's centre.
  double fx = (ax + bx) / 2 + w, fy = (ay + by) / 2 + h;
  int32_t px = 0, py = 0;
  ZCONXY(fx, fy, px, py);
  if (px < -kPaperPixelLimit || px > kPaperPixelLimit || py < -kPaperPixelLimit || py > kPaperPixelLimit) {
    show_paper_message_run(kTooBigRun);
    status = 2;
    return;
  }
  // Two pixels in drawing units: a smaller frame cannot be seen to be placed.
  int32_t two = 2;
  double tx = 0.0, ty = 0.0;
  ZCNIXY(two, two, tx, ty);
  if (w < tx - ax || h < ty - ay) {
    show_paper_message_run(kTooSmallRun);
    status = 2;
  }
}

void FAS_PAPER_AREA(double& x, double& y) {
  int32_t mode = kXorLines;
  LINMOD(mode);
  double w = 0.0, h = 0.0, fx = 0.0, fy = 0.0, mx = 0.0, my = 0.0;
  paper_frame_size(w, h);
  paper_far_corner(x, y, w, h, fx, fy);
  const double m = corner_mark_side();
  paper_far_corner(x, y, m, m, mx, my);
  int32_t ox = 0, oy = 0, px = 0, py = 0, qx = 0, qy = 0;
  ZCONXY(x, y, ox, oy);
  ZCONXY(fx, fy, px, py);
  ZCONXY(mx, my, qx, qy);
  draw_line(px, py, ox, py);
  draw_line(px, py, px, oy);
  draw_line(px, oy, ox, oy);
  draw_line(ox, py, ox, oy);
  draw_line(ox, qy, qx, qy);
  draw_line(qx, qy, qx, oy);
}

void LBOX_PAPER_AREA(double& x1, double& y1, double& x2, double& y2) {
  if (XJCML.pen_width_index != kOutlineWidthIndex) paper_width_index(0);
  paper_line_mode(kXorLines);
  const double m = corner_mark_side();
  double mx = 0.0, my = 0.0;
  paper_far_corner(x1, y1, m, m, mx, my);
  MOVEA(x1, y1);
  DRAWA(x1, y2);
  DRAWA(x2, y2);
  DRAWA(x2, y1);
  DRAWA(x1, y1);
  MOVEA(x1, my);
  DRAWA(mx, my);
  DRAWA(mx, y1);
  paper_line_mode(0);
}

void DRAW_OUTLINE_PRN_RANGE() {
  int32_t t = 0;
  get_print_range_type(t);
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  GET_PRN_RANGE(t, x1, y1, x2, y2);
  // The screen-aligned rubber rectangle, in the outline's width.
  paper_width_index(kOutlineWidthIndex);
  LBOX1(x1, y1, x2, y2);
  paper_width_index(0);
}

void VBOX_PAPER_AREA(double& x1, double& y1, double& x2, double& y2, int32_t& status) {
  double w = 0.0, h = 0.0;
  paper_frame_size(w, h);
  TEST_PRN_TOO_CLOSE(w, h, status);
  if (status == 2) return;
  DRAW_OUTLINE_PRN_RANGE();
  int32_t oblique = 0;
  OBLSTY(oblique);
  status = 1;
  for (;;) {
    int32_t feedback = kPaperFeedback, none = 0;
    SETFAS(feedback);
    int32_t point = 0, key = 0, prompt = kPaperPrompt, start = 0;
    double z = 0.0;
    SEL1PZ(point, x1, y1, z, key, prompt, start);
    SETFAS(none);
    if (key > 2) break;
    select_paper_target();
    paper_far_corner(x1, y1, w, h, x2, y2);
    LBOX_PAPER_AREA(x1, y1, x2, y2);
    int32_t flags = -1, exists = 0;
    save_background(flags, exists);
    int32_t text = kPaperConfirm, title = kPaperProduct, b1 = kPaperOk, b2 = kPaperChange;
    int32_t b3 = g_direct_print == 1 ? kPaperCancel : kPaperOptions, b4 = g_direct_print == 1 ? 0 : kPaperCancel;
    int32_t button = 1;
    run_dialog_paper_area(text, title, b1, b2, b3, b4, button);
    int32_t shown = 1;
    restore_background(shown);
    select_paper_target();
    LBOX_PAPER_AREA(x1, y1, x2, y2);  // erases it
    if (button == 2) {
      if (PTINWN(x1, y1) != 0) {
        int32_t px = 0, py = 0;
        ZCONXY(x1, y1, px, py);
        move_pointer(px, py);
      }
      continue;
    }
    status = button - 1;
    break;
  }
  int32_t none = 0, cursor = 0, back = -1;
  SETFAS(none);
  CURACT(cursor);
  OBLSTY(back);
  int32_t flags = -1, exists = 0;
  save_background(flags, exists);
  DRAW_OUTLINE_PRN_RANGE();
}
