/*
 * Returns the page offset and height held in one global record.
 */
#include "geometry/fakes/print_fakes_page.h"

#include "geometry/upcalls.h"

FakePrintPage fake_print_page;

int32_t print_page_x_offset() { return fake_print_page.x_offset; }
int32_t print_page_height() { return fake_print_page.height; }
