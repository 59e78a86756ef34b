/*
 * Replaces the print services with counters and preset answers in views_print_fake, so a test can
 * see which steps ran and how often.
 */
#include "views/fakes/print_fakes.h"

#include "views/upcalls.h"

ViewsPrintFake views_print_fake;

void STORE_PRINTER_VARS() { ++views_print_fake.stored; }
void RESTORE_PRINTER_VARS() { ++views_print_fake.restored; }
void get_print_page_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = views_print_fake.page[0];
  y = views_print_fake.page[1];
  width = views_print_fake.page[2];
  height = views_print_fake.page[3];
}
void SET_PRN_PARAMS_THIS_PAGE() { ++views_print_fake.page_params; }
void START_PRINTJOB(int32_t& error) {
  // Counted before the answer is given, so a start that reports an error is counted too.
  ++views_print_fake.starts;
  error = views_print_fake.start_error;
}
int32_t INQ_FITTOPAGE() { return views_print_fake.fit; }
void RESTORE_LINE_WIDTHS() { ++views_print_fake.line_widths_restored; }
