// Engine routines between the engine and the device layer: the full redraw
// and the redraw after a repaint, the fitting of the pixel geometry to the
// view size, the colour ramps of the shaded view, the pens a drawing uses and
// the reading-DXF flag.
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/pen_colours.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "runtime/engine_startup.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

int32_t reading_dxf = 0;  // XJFDXF

// Entity kinds count from 1, so the highest number of kind k sits at index k - 1.
int32_t last_of(int32_t kind) { return XJCONT.highest[kind - 1]; }

}  // namespace

void DISPOPT(int32_t& contrast, int32_t& background) {
  contrast = XJCOLR.foreground;
  background = XJCOLR.background;
}

int32_t INQ_IN_REDRAW() { return redraw_in_progress(); }

int32_t IS_ZOOMED_ALL() { return zoomed_to_extents(); }

// A background run skips the new page and the hourglass, so it draws over what the view already
// shows. The output target is read before any drawing and selected again as the last step.
void REDRAW() {
  set_fpu_mode();
  int32_t target = IGETVP();
  const bool foreground = background_redraw_running() == 0;
  if (foreground) {
    NEWPAG();
    int32_t on = 1;
    HOURGLASS(on);
  }
  int32_t query = -1;
  if (IMODE_RENDER(query) == 1) {
    int32_t mode = 3, status = 0;
    XJSHAD(mode, status);
  } else {
    int32_t whole = 0;
    XJWAL_P(whole);
  }
  if (foreground) {
    int32_t off = 0;
    HOURGLASS(off);
  }
  SELVP(target);
}

// Both early returns come before ADJBOR(), so a repaint during a full redraw leaves the pixel
// geometry as it is. The view is refitted only when it shows the whole drawing and refit is
// exactly 1; otherwise SETVMD(1) is called.
void POPPED(int32_t& refit) {
  int32_t query = -1;
  if (is_printer_dc_open() != 0 && IMODE_RENDER(query) == 1) return;
  set_fpu_mode();
  if (INQ_IN_REDRAW() != 0) return;
  int32_t target = IGETVP();
  ADJBOR();
  if (IS_ZOOMED_ALL() != 0 && refit == 1) {
    XJCMG.IVPCUR = -99;
    SETCLI();
    int32_t extents = -1;
    XJZOOM(extents);
  } else {
    int32_t mode = 1;
    SETVMD(mode);
  }
  SELVP(target);
}

void ADJBOR() {
  XjMcdpBlock& v = XJMCDP;
  get_view_size(v.IVWID, v.IVHGT, v.ICHWID, v.ILINHT);
  // The floor of 4 keeps both pivots computed below at 2 or more.
  if (v.IVWID < 4) v.IVWID = 4;
  if (v.IVHGT < 4) v.IVHGT = 4;
  XJGWID.IWIDTH = v.IVWID;
  XJGWID.IHEIGHT = v.IVHGT;
  v.IPIVX = v.IVWID / 2;
  v.IPIVY = v.IVHGT / 2;
  // With height 601 and line height 22 the margin is 0 and IRDY is 601 - 44 - 1 = 556. IRDY has no
  // floor: height 4 with line height 16 gives -32.
  const int32_t margin = v.ILINHT > 21 ? 0 : 3;
  v.IRDY = v.IVHGT - 2 * v.ILINHT - margin - 1;
}

namespace {
// The default RGB word of pen 1..4000: the pen table holds pen p at entry
// p - 1, as the start-up and the drawing files fill it. Any other pen is black.
int32_t pen_rgb_word(int32_t pen) { return pen >= 1 && pen <= kPenCount ? XJCOLR.pen[pen - 1] : 0; }
}  // namespace

void SETTAB(int32_t& first, int32_t& last, int32_t& band) {
  // Equal ends must leave here, as d would be zero in the division below.
  if (first >= last) return;
  const int32_t pen = IQHIDC(band);
  int32_t packed = pen_rgb_word(pen);
  int32_t rgb[3] = {0, 0, 0};
  UNPACK_RGB(packed, rgb[0], rgb[1], rgb[2]);
  // The single-precision 0.15 widened to double, not the double 0.15; the two differ slightly,
  // which matters where a product lies near a half.
  const double s = static_cast<double>(0.15f);
  const double f = first, l = last, d = l - f;
  for (int32_t i = last; i >= first; --i) {
    int32_t c[3];
    // The factor is exactly s at first and 1 at last. For 65..319, colour 192 gets (0.85 * 192 +
    // 0.15 * 319 - 65) / 254 = 0.575, so a component of 255 becomes 147.
    for (int32_t k = 0; k < 3; ++k) c[k] = NINT(rgb[k] * ((1.0 - s) * i + s * l - f) / d);
    int32_t colour = i;
    set_pen_rgb(colour, c[0], c[1], c[2]);
  }
  flush_drawing();
}

void GET_PEN_RGB(int32_t& pen, int32_t& red, int32_t& green, int32_t& blue) {
  int32_t packed = pen_rgb_word(pen);
  UNPACK_RGB(packed, red, green, blue);
}

// count is read as well as written: pens are appended from list[count] on, in ascending order and
// once each. The caller must set count first and leave room for up to kPenCount more entries.
void GET_PENS_IN_USE(int32_t& count, int32_t* list) {
  std::vector<bool> used(kPenCount, false);
  const auto mark = [&used](int32_t word) {
    const int32_t pen = NNNPEN(word);
    if (pen >= 0 && pen < kPenCount) used[pen] = true;
  };
  for (int32_t n = 1; n <= last_of(kLine); ++n) {
    int32_t p1 = 0, p2 = 0;
    GETLNP(n, p1, p2);
    if (p1 > 0) mark(NSTLIN(n));
  }
  for (int32_t n = 1; n <= last_of(kCurve); ++n) {
    // The fetch fills the shared XJCURV record that the next line reads, so a record the caller
    // had there is replaced. The circle, symbol and plane loops work the same way.
    GSTCUR(n);
    if (XJCURV.rec.word(curve_word::kPen) >= 0) mark(XJCURV.rec.word(curve_word::kPen));
  }
  for (int32_t n = 1; n <= last_of(kCircle); ++n) {
    GSTCIR(n);
    if (XJCIRC.rec.word(circle_word::kCentre) > 0) mark(XJCIRC.rec.word(circle_word::kPen));
  }
  for (int32_t n = 1; n <= last_of(kSymbol); ++n) {
    GSTSTR(n);
    // IS_BITMAP() takes no argument, so it must follow the fetch of symbol n.
    if (XJTEXT.rec.word(symbol_word::kCode) > 0 && IS_BITMAP() == 0) mark(XJTEXT.rec.word(symbol_word::kPen));
  }
  for (int32_t n = 1; n <= last_of(kPlane); ++n) {
    GSTPLA(n);
    if (XJPLAN.rec.word(plane_word::kPen) > 0) mark(XJPLAN.rec.word(plane_word::kPen));
  }
  for (int32_t pen = 0; pen < kPenCount; ++pen) {
    if (used[pen]) list[count++] = pen;
  }
}

void FLAG_READING_DXF(int32_t& flag) {
  reading_dxf = flag;
  set_reading_flag_c(flag);
}

int32_t IQ_FLAG_READING_DXF() { return reading_dxf; }
