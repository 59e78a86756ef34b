// PROVISIONAL: print/ stand-in: the paper area placed on screen replaces it.
// No paper frame is drawn and none is placed by hand: an exact-scale print
// centres the printed area on the range the settings name, and placing the
// paper area takes that centred area as accepted.
#include <algorithm>

#include "graphics/upcalls.h"
#include "print/paper_area.h"
#include "print/print_range.h"
#include "print/print_run.h"
#include "print/print_state.h"

void FAS_PAPER_AREA(double&, double&) {}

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

void VBOX_PAPER_AREA(int32_t& status) {
  place_paper_area_centred();
  std::copy(VWPRNT.stored_window, VWPRNT.stored_window + 4, XJPRNT.print_window);
  status = 0;
}
