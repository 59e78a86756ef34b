// PROVISIONAL: print/ stand-in: the print settings and the print page replace it.
// Least print state that the device layer reads, until
// printing is built (it replaces this file): the defaults of the print
// settings, no print page.
#include "graphics/upcalls.h"

const PrintOutputSettings& print_output_settings() {
  static const PrintOutputSettings settings;
  return settings;
}
void select_print_clip() {}
void get_print_page_corners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) { x1 = y1 = x2 = y2 = 0; }
void free_print_lists() {}
