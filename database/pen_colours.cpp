/*
 * Keeps the default and in-use pen colours and shifts the whole drawing by an offset. RDCOLR_1 and
 * RDCOLR_2 fill XJCOLR, which XJSTCL then copies into XJPENX and sends to the display through
 * SET_PEN_COL_1, so the reads have to come first. XJSHF goes through the entities kind by kind;
 * symbols, curves, circles and planes are loaded into a shared buffer, changed there and stored
 * again.
 */
#include "database/pen_colours.h"

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/upcalls.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"

XjColrBlock XJCOLR;
XjPenxBlock XJPENX;

void SET_PEN_COL_1(int32_t& pen, int32_t& rgb) {
  const int32_t bg = XJCOLR.background;
  // Any background but black gets black as its contrast: on white, pen 8 set to white shows black.
  const int32_t contrast = bg == kBlack ? kWhite : kBlack;
  if ((pen == 8 || pen == 61) && rgb == bg) rgb = contrast;
  if (pen == 62 && rgb == contrast) rgb = bg;
  set_palette_pen(pen, rgb);
}

void XJSTCL() {
  for (int32_t pen = 1; pen <= kStartupPens; ++pen) {
    XJPENX.rgb[pen - 1] = XJCOLR.pen[pen - 1];
    // A copy, since SET_PEN_COL_1 changes its rgb argument and the tables must keep the given
    // colour.
    int32_t shown = XJCOLR.pen[pen - 1];
    SET_PEN_COL_1(pen, shown);
  }
}

// The start-up's colours: background and foreground from the canvas setting,
// pens 1..300 from the Windows layer's pen colour table.
void RDCOLR_1() { read_canvas_colour(XJCOLR.background, XJCOLR.foreground); }

void RDCOLR_2() {
  for (int32_t pen = 1; pen <= kStartupPens; ++pen) XJCOLR.pen[pen - 1] = pen_colour_rgb(pen);
}

void SUBTXY(double* ext, double& dx, double& dy, double& dz, double& angle) {
  // Subtracting an offset fits only an unturned box, so with an angle the old extents are dropped.
  if (angle != 0.0) {
    SETMAX(ext);
    return;
  }
  const double d[3] = {dx, dy, dz};
  // Entries go in pairs per axis: i / 2 picks dx for 0 and 1, dy for 2 and 3, dz for 4 and 5.
  for (int32_t i = 0; i < 6; ++i) ext[i] -= d[i / 2];
}

namespace {

// Works on the record now in the buffer: the caller loads it before and stores it after, or the
// shift is lost.
template <class Buffer>
void shift_record_extents(Buffer& buffer, int32_t extents_word, double& dx, double& dy, double& dz) {
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = buffer.rec.dbl(extents_word + 2 * i);
  double no_angle = 0.0;
  SUBTXY(ext, dx, dy, dz, no_angle);
  for (int32_t i = 0; i < 6; ++i) buffer.rec.set_dbl(extents_word + 2 * i, ext[i]);
}

}  // namespace

void XJSHF(double& dx, double& dy, double& dz) {
  SETCLI();
  // Unset first, so that CHKMXY below gathers the moved active points alone.
  SETMAX(XJCONT.extents);
  for (int32_t n = 1; n <= XJCONT.highest[0]; ++n) {
    if (G_PTINAC(n)) continue;
    double x, y, z;
    pnt_get(n, x, y, z);
    x -= dx;
    y -= dy;
    z -= dz;
    pnt_put(n, x, y, z);
    CHKMXY(x, y, z);
  }
  for (int32_t n = 1; n <= XJCONT.highest[4]; ++n) {
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) == 0) continue;
    for (int32_t i = 0; i < 3; ++i) {
      const double d[3] = {dx, dy, dz};
      const int32_t w = symbol_word::kInsertion + 2 * i;
      XJTEXT.rec.set_dbl(w, XJTEXT.rec.dbl(w) - d[i]);
    }
    shift_record_extents(XJTEXT, symbol_word::kExtents, dx, dy, dz);
    PSTSTR(n);
  }
  for (int32_t n = 1; n <= XJCONT.highest[2]; ++n) {
    GSTCUR(n);
    if (XJCURV.rec.word(curve_word::kPen) == kRemovedStatus) continue;
    shift_record_extents(XJCURV, curve_word::kExtents, dx, dy, dz);
    PSTCUR(n);
  }
  for (int32_t n = 1; n <= XJCONT.highest[3]; ++n) {
    GSTCIR(n);
    if (XJCIRC.rec.word(circle_word::kCentre) == 0) continue;
    shift_record_extents(XJCIRC, circle_word::kExtents, dx, dy, dz);
    PSTCIR(n);
  }
  for (int32_t n = 1; n <= XJCONT.highest[5]; ++n) {
    GSTPLA(n);
    if (XJPLAN.rec.word(plane_word::kPen) == kRemovedStatus) continue;
    shift_record_extents(XJPLAN, plane_word::kExtents, dx, dy, dz);
    PSTPLA(n);
  }
  // The drawing extents are those just rebuilt from the moved points; they
  // are not shifted a second time.
}
