// The clip switches of the drawing pass around a Zoom All made during a
// print. The zoom fits the whole drawing into the printer's view: while
// printing it must not keep the print range's fixed switch, and the drawing
// lies inside the window, so the drawers may skip their window tests.
// Afterwards the print range's switches are back as they were.
#include "database/upcalls.h"
#include "display/redraw.h"
#include "print/print_state.h"
#include "views/upcalls.h"

void STORE_PRINTER_VARS() {
  VWPRNT.saved_range_fixed = XJNOCH.range_fixed;
  VWPRNT.saved_clip_on = inside_window_flag();
  VWPRNT.saved_never_clip = XJNOCH.never_clip;
  if (XJPRNT.printing != 0) {
    XJNOCH.range_fixed = 0;
    inside_window_flag() = 1;
  }
}

void RESTORE_PRINTER_VARS() {
  XJNOCH.range_fixed = VWPRNT.saved_range_fixed;
  inside_window_flag() = VWPRNT.saved_clip_on;
  XJNOCH.never_clip = VWPRNT.saved_never_clip;
}
