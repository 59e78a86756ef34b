// Redraws through the background bitmap: the drawing is drawn into the
// bitmap (output target 10) and shown on the view window in one copy, so no
// half-drawn view is ever seen. The redraw bracket keeps the drawing
// attributes of new entities across a full redraw.
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/int_stacks.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {
constexpr int32_t kBackgroundBitmap = 10;
constexpr int32_t kSavedWords = 3;
}  // namespace

void REDRAW_BG() {
  XJZPAR.background_running = 1;
  int32_t uninterruptible = 1;
  SET_NO_STOP(uninterruptible);
  int32_t kept = IGETVP(), bitmap = kBackgroundBitmap;
  SELVP(bitmap);
  CLRVP(bitmap);
  CLIDEF();
  REDRAW();
  flush_drawing();
  SELVP(kept);
  XJZPAR.background_running = 0;
  int32_t shown = -1;
  restore_background(shown);
  int32_t interruptible = 0;
  SET_NO_STOP(interruptible);
}

void DRAW_BG_MAP_FG(int32_t&) {
  flush_drawing();
  hide_cursor();
  REDRAW_BG();
  int32_t keep = -2;
  DRAW_REMOVE_PT_HILITE(XJFCIR.IPTHIL, keep);
}

void PUSH_B4_DRAW() {
  int32_t words[kSavedWords] = {XJCML.pen, XJCML.ltype, XJCML.thick}, n = kSavedWords;
  ipush_n(words, n);
}

void POP_AFT_DRAW() {
  int32_t words[kSavedWords] = {}, n = kSavedWords;
  ipop_n(words, n);
  XJCML.pen = words[0];
  XJCML.ltype = words[1];
  XJCML.thick = words[2];
}

int32_t background_redraw_running() { return XJZPAR.background_running; }
int32_t zoomed_to_extents() { return XJZPAR.zoomed_all; }
int32_t drawing_to_image() { return XJZPAR.draw_to_image; }
int32_t draw_to_image_flag() { return XJZPAR.draw_to_image; }
int32_t IMAGE_ZOOM_ON() { return XJZPAR.image_zoom; }
int32_t& background_update_pending() { return XJZPAR.update_pending; }
int32_t& zoom_running() { return XJZPAR.zoom_running; }
