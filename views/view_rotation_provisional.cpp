// PROVISIONAL: views/ stand-in: the view rotation commands replace it.
// The quarter turn of the plan view that the import asks for when a drawing
// was saved with its plan view twisted: the view turns, then fits all (after a
// fit) or redraws; the drawing slot's stored rotation is not kept yet.
#include "display/redraw.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_history.h"
#include "views/view_state.h"

void ROTVIEW_CORE(int32_t& degrees, int32_t& quiet) {
  double turn = degrees;
  GROTAT(turn);
  if (quiet != 1 || XJZPAR.fit != 0) {
    int32_t on = 1, off = 0;
    HOURGLASS(on);
    if (XJZPAR.fit == 1) {
      ZOOM_ALL();
    } else {
      int32_t mode = 2;
      XJWAL_NO_REFRESH(mode);
    }
    HOURGLASS(off);
  }
  set_subdrawing_stale(1);
}

