// PROVISIONAL: print/ stand-in: the print page grid and the print scale replace it.
// One sheet per item: the page is the usable page and the print settings fit
// the drawing to it.
#include "graphics/upcalls.h"
#include "print/print_state.h"
#include "views/upcalls.h"

void get_print_page_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = y = 0;
  width = XJPRNT.page_w_px;
  height = XJPRNT.page_h_px;
}
void SET_PRN_PARAMS_THIS_PAGE() { select_print_clip(); }
int32_t INQ_FITTOPAGE() { return 1; }
