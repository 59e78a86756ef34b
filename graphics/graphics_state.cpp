// The graphics state around the mapping: engine start of the graphics, the
// display scale, the clip window, the output target and the line raster
// mode, style, width and colour of what is drawn next; the window of the text
// search.
#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/extents.h"
#include "database/selection_range.h"
#include "database/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/block_display_list.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/clip.h"
#include "runtime/engine_trace.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

// Keeps the shared blocks that say where and how the next drawing lands, and the routines that
// change them. INITT starts the graphics: it reads the view size, has INITT2 reset origin, scale
// and rotation, then selects viewport 1. SETSCA and CLIDEF later change the scale and the clip
// window, while LINMOD, LINSTY, GLINWD and STLNCL apply the overrides in XJFCIR before passing pen
// settings to the device layer.
XjCmgBlock XJCMG;
XjVpmdBlock XJVPMD;
XjGpltBlock XJGPLT;
XjCmg2Block XJCMG2;
XjFcirBlock XJFCIR;

namespace {
int32_t current_mode = 0;  // line raster mode
// One level deep: after LINMOD(1) and LINMOD(2), LINMOD(-99) returns to 1, and a second -99 stays
// there.
int32_t saved_mode = 0;    // mode before the last LINMOD
}  // namespace

void set_pixel_metrics(double& mm, int32_t& border) {
  XJMCDP.PIXMM = mm;
  XJMCDP.border_height = border;
}

void INITT() {
  get_view_size(XJMCDP.IVWID, XJMCDP.IVHGT, XJMCDP.ICHWID, XJMCDP.ILINHT);
  INITT2();
  int32_t view = 1;
  SELVP(view);
  XJMCDP.IPIVX = XJMCDP.IVWID / 2;
  XJMCDP.IPIVY = XJMCDP.IVHGT / 2;
}

void INITT2() {
  XJGWID.IWIDTH = XJMCDP.IVWID;
  XJGWID.IHEIGHT = XJMCDP.IVHGT;
  XJCMG.IXCUR = XJCMG.IYCUR = 0;
  XJCMG2.NLEVEL = 1;
  XJGSCA.IXPEN = XJGSCA.IYPEN = 0;
  // PIXMM must already be set and nonzero; 0.25 gives SX = 4.
  XJGSCA.SX = 1.0 / XJMCDP.PIXMM;
  XJGSCA.SY = XJGSCA.SX;
  XJGSCA.X0 = -10.0;
  XJGSCA.Y0 = -10.0;
  XJGROT = XjGrotBlock{};
  XJCMG.IMAPON = 0;
  XJCMG.XBASE = XJCMG.YBASE = XJCMG.ZBASE = 0.0;
  int32_t contrast = 0;
  STLNCL(contrast);
  XJVPMD.IVPLST = 1;
}

void SETSCA(double& scale, int32_t& flag) {
  // Written as a negated test so that NaN is refused along with zero and negative scales.
  if (!(scale > 0.0) || !std::isfinite(scale)) {
    ctrace_printf("SETSCA: scale %g ignored\n", scale);
    return;
  }
  const double unit = 1.0 / XJMCDP.PIXMM;
  // SX holds unit / scale, so dividing back yields the scale in force. With unit 4 and SX 2 the
  // old scale is 2; a new scale of 4 makes SX 1 and doubles the origins.
  const double old = unit / XJGSCA.SX;
  XJGSCA.SX = unit / scale;
  XJGSCA.SY = XJGSCA.SX;
  if (flag <= 0) return;
  const double ratio = scale / old;
  XJGSCA.X0 *= ratio;
  XJGSCA.Y0 *= ratio;
  // The stored origins of the view history are in the same scaled units, so they move by the same
  // ratio as the current one.
  for (int32_t i = 0; i < XJCMG2.NLEVEL && i < kViewHistoryLevels; ++i) {
    XJCMG2.x0[i] *= ratio;
    XJCMG2.y0[i] *= ratio;
  }
}

void CLIDE1() {
  double wx1 = 0.0, wy1 = 0.0, wx2 = 0.0, wy2 = 0.0;
  ZCNXY2(XJCLPX.XMINP, XJCLPX.YMINP, wx1, wy1);
  ZCNXY2(XJCLPX.XMAXP, XJCLPX.YMAXP, wx2, wy2);
  // The mapping may swap the order of the corners, so the limits are sorted again in world
  // coordinates.
  XJCLPX.WXMAX = std::fmax(wx1, wx2);
  XJCLPX.WXMIN = std::fmin(wx1, wx2);
  XJCLPX.WYMAX = std::fmax(wy1, wy2);
  XJCLPX.WYMIN = std::fmin(wy1, wy2);
}

void CLIDEF() {
  if (IN_REFSYM() != 0) return;
  XJCLPX.ICLDEF = 0;
  XJCLPX.IDWGIN = 0;
  int32_t off = 0;
  CLPSTX(off, off, off);
  XJCLPX.XMAXP = XJCLPX.IXMAXP - 1;
  XJCLPX.XMINP = XJCLPX.IXMINP - 1;
  XJCLPX.YMAXP = XJCLPX.IYMAXP - 1;
  XJCLPX.YMINP = XJCLPX.IYMINP - 1;
  CLIDE1();
  int32_t result = 0;
  GCHEC3(XJCONT.extents, result);
  if (result == -1) XJCLPX.IDWGIN = 1;
  XJCLPX.ICLDEF = 1;
  clip_set_rect(XJCLPX.XMINP, XJCLPX.YMINP, XJCLPX.XMAXP, XJCLPX.YMAXP);
  GRANCK();
  // Repeats the conversion with the mapping as it stands after GRANCK.
  CLIDE1();
}

void OPWIN(double& x1, double& y1, double& x2, double& y2, int32_t& mode) {
  // Mode 0 uses the four coordinates as outputs, the world position of the view's corners; other
  // modes read them as the window to zoom to.
  if (mode == 0) {
    int32_t zero = 0;
    ZCNIXY(zero, zero, x1, y1);
    ZCNIXY(XJMCDP.IVWID, XJMCDP.IVHGT, x2, y2);
    return;
  }
  double range[6] = {x2, x1, y2, y1, 0.0, 0.0};
  XJMODX.zoom_by_window = 1;
  ZOOM_TO_RANGE(range);
  XJMODX.zoom_by_window = 0;
}

void SELVP(int32_t& code) {
  // Undoes the switch-off that viewport 12 makes below, and runs even when the target stays the
  // same.
  if (XJGROT.ROTANG != 0.0) XJGROT.IROT = 1;
  XJCMG.IVPREQ = code;
  if (code == XJCMG.IVPCUR) return;
  if (code == 12) XJGROT.IROT = 0;
  // Set before the switch, because select_target applies the pen state in force to the new
  // context.
  if (code == 10) {
    int32_t solid = 0, one = 1, normal = 0;
    LINSTY(solid);
    GLINWD(one);
    LINMOD(normal);
  }
  int32_t target = code;
  select_target(target);
  XJCMG.IVPCUR = code;
  XJVPMD.IVPLST = code;
  if (code == 12) {
    // Setting the mode in force again also makes it the saved one, so a following LINMOD(-99)
    // keeps it.
    int32_t mode = MODLIN();
    LINMOD(mode);
  }
}

int32_t IGETVP() { return XJCMG.IVPREQ; }

void CLRVP(int32_t& code) {
  if (print_running() == 0) clear_viewport(code);
}

void QVPSIZ_CUR(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  int32_t target = XJCMG.IVPCUR;
  get_viewport_rect(target, x, y, w, h);
}

void GETWN1(int32_t& width, int32_t& height) {
  width = XJGWID.IWIDTH;
  height = XJGWID.IHEIGHT;
}

int32_t IQGLVL() { return XJCMG2.NLEVEL; }

void CHECK_INOUT(int32_t& ix, int32_t& iy, int32_t& result) {
  // The border is worked out in single precision, as 300 * 0.015 = 4.5 rounds to 5.
  const float share = 0.015f;
  // At most 8 pixels: a width of 1000 gives 15, cut to 8, whereas 300 gives 5 and accepts ix from
  // 5 to 295.
  const int32_t mx = std::min(NINT(static_cast<float>(XJGWID.IWIDTH) * share), 8);
  const int32_t my = std::min(NINT(static_cast<float>(XJGWID.IHEIGHT) * share), 8);
  result = (mx <= ix && ix <= XJGWID.IWIDTH - mx && my <= iy && iy <= XJGWID.IHEIGHT - my) ? 1 : 0;
}

void LINMOD(int32_t& mode) {
  // Ignored calls, -99 included, leave both the current and the saved mode untouched.
  if (XJFCIR.IFASKD != 0 || XJFCIR.IREFDR == 1) return;
  if (mode == -99) {
    current_mode = saved_mode;
  } else {
    saved_mode = current_mode;
    current_mode = mode;
  }
  set_pen_mode(current_mode);
}

int32_t MODLIN() { return current_mode; }

void STLNCL(int32_t& colour) {
  if (XJFCIR.IFASKD != 0) return;
  // Selection highlighting replaces whatever colour the entity asks for with 0.
  int32_t c = XJFCIR.ISELHL == 1 ? 0 : colour;
  set_colour(c);
}

void LINSTY(int32_t& style) {
  // The list records the style asked for, before the feedback override below turns it into 0 for
  // the device.
  if (block_list_recording() != 0) {
    int32_t opcode = list_op::kLineStyle;
    double value = style, zero = 0.0;
    PXFIL2(opcode, value, zero, zero);
  }
  int32_t s = XJFCIR.IFASKD != 0 ? 0 : style;
  set_line_style(s);
}

void GLINWD(int32_t& width) {
  if (XJFCIR.IFASKD != 0) {
    int32_t one = 1;
    set_line_width(one);
    return;
  }
  set_line_width(width);
}

void SET_NO_STOP(int32_t& flag) { XJGPLT.NOSTOP = flag; }

int32_t INQ_NO_STOP() { return XJGPLT.NOSTOP != 0 ? 1 : 0; }

void CURACT(int32_t& flag) { XJCMG.ICURAC = flag; }

void RANGOP() {
  FixedText<6> heading("RANGOP");
  WRT_S(heading);
  int32_t view = 1;
  SELVP(view);
  XJRANG.corner_count = 0;
  int32_t whole = 0;
  SET_WHOLDR(whole);
  int32_t rotated = INQROT();
  FixedText<5> rot_text("IROT=");
  WRT_SI(rot_text, rotated);
  double* ext = XJRANG.extents;
  SETMAX(ext);
  XJRANG.corner[4][2] = 0.0;
  for (int32_t k = 0; k < 4; ++k) {
    double* c = XJRANG.corner[k];
    c[2] = 0.0;
    CHKXYM(ext, c[0], c[1], c[2]);
  }
  // Pixels follow the layout of the extents: both x values at 0 and 1, both y values at 2 and 3.
  ZCONXY(ext[0], ext[2], XJRANG.pixels[0], XJRANG.pixels[2]);
  ZCONXY(ext[1], ext[3], XJRANG.pixels[1], XJRANG.pixels[3]);
  XJRANG.corner_count = rotated != 0 ? 5 : 0;
  FixedText<6> segs_text("NSEGS=");
  WRT_SI(segs_text, XJRANG.corner_count);
  int32_t normal = 0;
  LINMOD(normal);
}
