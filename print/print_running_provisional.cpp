// PROVISIONAL: print/ stand-in: the printer pen widths and display scale replace it.
// An image render or a print saves the display scale and origin, and the
// view's return to the screen puts them back.
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

namespace {
struct SavedScale {
  bool kept = false;
  double sx = 1.0, sy = 1.0, x0 = 0.0, y0 = 0.0;
} saved;
}  // namespace

void STORE_DISPLAY_SCALE(int32_t&) {
  saved = {true, XJGSCA.SX, XJGSCA.SY, XJGSCA.X0, XJGSCA.Y0};
}
void RESTORE_DISPLAY_SCALE() {
  if (!saved.kept) return;
  XJGSCA.SX = saved.sx;
  XJGSCA.SY = saved.sy;
  XJGSCA.X0 = saved.x0;
  XJGSCA.Y0 = saved.y0;
  saved.kept = false;
}
