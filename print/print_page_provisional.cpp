// PROVISIONAL: print/ stand-in: the print page grid and the print scale replace it.
// One sheet per item: the sheet is the whole usable page, all four of its
// edges outer edges, numbered 1-1 (1); the print settings fit the drawing
// to it.
#include "print/page_geometry.h"
#include "print/print_state.h"
#include "views/upcalls.h"

void SET_PRN_PARAMS_THIS_PAGE() {
  set_page_clip(0.0, 0.0, XJPRNT.page_w_px, XJPRNT.page_h_px, 1, 1, 1, 1);
}
int32_t INQ_FITTOPAGE() { return 1; }
void GET_GRID_PAGE_NUM(int32_t& first, int32_t& second, int32_t& third) { first = second = third = 1; }
