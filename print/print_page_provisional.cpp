// PROVISIONAL: print/ stand-in: the print run replaces it. No print page
// exists until printing is built: the page is empty, the printer is never
// opened for a page, and the print settings fit the drawing to the page.
#include "graphics/upcalls.h"
#include "views/upcalls.h"

void get_print_page_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) { x = y = width = height = 0; }
void SET_PRN_PARAMS_THIS_PAGE() { select_print_clip(); }
void START_PRINTJOB(int32_t& error) { error = is_printer_dc_open() != 0 ? 0 : 1; }
int32_t INQ_FITTOPAGE() { return 1; }
