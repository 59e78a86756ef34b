// Settings > Scale: the display scale asked of the user, and the drawing
// rebuilt at it when it changed.
#include "database/block_list.h"
#include "database/interactive_state.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "graphics/kernel.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/view_commands.h"
#include "views/view_state.h"

void XJ10X() {
  ctrace_printf("XJ10X\n");
  SET_NOLOCK();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t read = 0, set = 1;
  OPWIN(x1, y1, x2, y2, read);
  const double current = XJDSCL.SC, base = XJDSCL.B;
  int32_t ask = 1;
  double start = 1.0;
  XJSSC(ask, start);
  // Cancelled or the same value: nothing to redraw.
  if (XJDSCL.SC == current && XJDSCL.B == base) return;
  // Block pictures and dash patterns were made at the old scale.
  INIBLK();
  NEWPAG();
  CLIDEF();
  int32_t view = 1, on = 1, off = 0, without_clearing = 0;
  SELVP(view);
  HOURGLASS(on);
  XJWAL_NO_REFRESH(without_clearing);
  OPWIN(x1, y1, x2, y2, set);
  VWREVERT();
  HOURGLASS(off);
}
