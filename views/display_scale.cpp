// The display scale (drawing units per screen millimetre) kept in step with
// the view, and what follows it: the tolerances, the coordinate limit, the
// dash pattern and line-type scale, the text size step, the pixel widths of
// the line thicknesses and the clip window.
#include <cmath>

#include "database/counters.h"
#include "database/entity_records.h"
#include "graphics/kernel.h"
#include "graphics/line_widths.h"
#include "graphics/upcalls.h"
#include "text/dash_state.h"
#include "text/line_state.h"
#include "text/line_weights.h"
#include "text/text_state.h"
#include "text/upcalls.h"
#include "views/upcalls.h"
#include "views/view_history.h"
#include "views/view_state.h"

XjToleBlock XJTOLE;
XjDsclBlock XJDSCL;

namespace {

constexpr double kSmallestScale = static_cast<double>(1e-6f);
constexpr double kCoordinateLimit = static_cast<double>(9.9e13f);
constexpr int32_t kSetScalePrompt = 1126;
constexpr int32_t kWidthEntries = 24;

// Pixel scale of a display scale, with the history's origins rescaled when
// flag is 1.
void set_pixel_scale(double scale, int32_t flag) {
  double s = scale;
  int32_t f = flag;
  SETSCA(s, f);
}

void dash_pattern_again() {
  int32_t ltype = XJCML.ltype;
  LINBRO(ltype);
}

// The one-image-pixel-per-screen-pixel display scale of the raster image in
// the symbol buffer; 0 when the buffer holds no usable size.
double one_to_one_scale() {
  const double pixels = XJTEXT.rec.dbl(symbol_word::kPixelWidth);
  const double width = XJTEXT.rec.dbl(symbol_word::kSize1);
  if (!(pixels > 0.0) || !(width > 0.0)) return 0.0;
  return 1.0 / (XJMCDP.PIXMM * pixels / width);
}

}  // namespace

void SET_TOLER(double& ratio) {
  XJTOLE.T1 *= ratio;
  XJTOLE.T2 = 2.0 * XJTOLE.T1;
  XJTOLE.T3 = XJTOLE.T1 * static_cast<double>(0.01f);
}

void XJSSC(int32_t& k, double& scale) {
  if (k == -1 && scale < kSmallestScale) scale = 1.0;
  double chosen = 0.0;
  if (k == 0 || k == 1) {
    if (IAUTOZOOM_1TO1() == 1) chosen = one_to_one_scale();
    if (!(chosen > 0.0)) {
      int32_t prompt = kSetScalePrompt, cancel = 0;
      double value = XJDSCL.K, lower = XJDSCL.K * 1e-6, upper = 1e6;
      enter_value_dialog(prompt, value, lower, upper, cancel);
      if (cancel != 0 || !(value > 0.0)) return;
      chosen = value;
    }
  }
  if (k == 1 && IQGLVL() > 1) {
    int32_t first = 2, status = 0;
    GREVRT(first, status);
  }
  const double old = XJDSCL.SC;
  if (k < 0) {
    XJDSCL.SC = 1.0 / XJMCDP.PIXMM / scale;
  } else {
    XJDSCL.SC = chosen;
    XJCONT.coord_limit = XJDSCL.SC * kCoordinateLimit;
    set_pixel_scale(XJDSCL.SC, k);
  }
  double ratio = XJDSCL.SC / old;
  SET_TOLER(ratio);
  dash_pattern_again();
  if (k >= 1) {
    LINUNI(XJDSCL.SC);
    SYMSP0(ratio);
    XJDSCL.B = XJDSCL.B2 = XJDSCL.SC;
  }
  XJDSCL.K = XJDSCL.B;
  SETSCU(XJDSCL.SC);
  CLIDE1();
}

void XJSSC2(double& scale) {
  if (scale < kSmallestScale) scale = 1.0;
  const double old = XJDSCL.SC;
  XJDSCL.SC = scale;
  XJCONT.coord_limit = XJDSCL.SC * kCoordinateLimit;
  set_pixel_scale(XJDSCL.SC, 0);
  double ratio = XJDSCL.SC / old;
  SET_TOLER(ratio);
  dash_pattern_again();
  LINUNI(XJDSCL.SC);
  SYMSP0(ratio);
  XJDSCL.B = XJDSCL.B2 = XJDSCL.K = XJDSCL.SC;
  SETSCU(XJDSCL.SC);
  CLIDE1();
}

void XJSSC3() {
  XJDSCL.SC = 1.0;
  XJCONT.coord_limit = kCoordinateLimit;
  set_pixel_scale(1.0, 1);
  double one = 1.0;
  SET_TOLER(one);
  dash_pattern_again();
  LINUNI(one);
  SYMSP0(one);
  XJDSCL.B = XJDSCL.B2 = XJDSCL.K = 1.0;
  SETSCU(one);
  CLIDE1();
}

void SCALCK() {
  if (IN_REFSYM() != 0) return;
  set_pixel_scale(XJDSCL.B, 1);
  LINUNI(XJDSCL.B);
  double one = 1.0;
  SYMSP0(one);
  XJDSCL.SC = XJDSCL.B;
  XJDSCL.B2 = XJDSCL.B;
  SET_TOLER(one);
  XJDSCL.K = XJDSCL.B;
  SETSCU(XJDSCL.SC);
}

void SETSCU(double& scale) {
  XJDSCL.A = std::fabs(scale);
  double r = XJDSCL.K > 0.0 ? XJDSCL.A / XJDSCL.K : 1.0;
  const bool plot_file = IS_PLOT_FILE() != 0;
  const int32_t thick_lines = XJMODX.thick_lines;
  if (plot_file && thick_lines == 1) r /= plot_thick_factor();
  if (!(thick_lines != 0 && plot_file)) r = std::fmax(r, 1.0);
  if (!(r > 0.0)) r = 1.0;
  XJLWID.width_ratio = r;
  XJLWID.widths_changed = 1;
  const bool at_base = XJDSCL.K >= XJDSCL.A;
  for (int32_t i = 1; i <= kWidthEntries; ++i) {
    int32_t pixels = NINT(XJLWID.line_weights[i - 1] / (XJMCDP.PIXMM * r) * XJLWID.width_factor);
    const int32_t least = i >= 11 && at_base ? 2 : 1;
    line_width_pixels[i - 1] = pixels < least ? least : pixels;
  }
}

void SETCLI() {
  XJCLPX.IXMAXP = XJGWID.IWIDTH;
  XJCLPX.IXMINP = 1;
  XJCLPX.IYMAXP = XJGWID.IHEIGHT;
  XJCLPX.IYMINP = 1;
  CLIDEF();
}

void SYMSP0(double& ratio) {
  double height = XJCMS.height * ratio;
  XJCMS.height = height;
  SYMSIZ(height);
}

// ---- What the drawers and the database read ---------------------------------------

double drawing_tolerance() { return XJTOLE.T1; }
double pick_distance() { return XJTOLE.T1; }
double zoom_display_scale() { return XJDSCL.SC; }
double display_scale_unit() { return XJDSCL.A; }
double arc_coarseness() { return XJTOLE.Q; }
void set_arc_coarseness(double factor) { XJTOLE.Q = factor; }

// ---- The database clear ----------------------------------------------------------------

void reset_tolerances() { XJTOLE = XjToleBlock{}; }

// The cleared drawing's line-type scale is 1: the dashes take it too, so a
// drawing opened next is not drawn with the scale of the one before.
void reset_display_scales() {
  XJDSCL = XjDsclBlock{};
  double one = 1.0;
  set_line_type_scale(one);
}
