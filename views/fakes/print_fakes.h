#pragma once
// Fake print services of the views: they count their calls and answer with
// the page and settings a test sets.
#include <cstdint>

struct ViewsPrintFake {
  int32_t stored = 0, restored = 0;
  int32_t page[4] = {0, 0, 0, 0};  // what get_print_page_rect answers
  int32_t start_error = 0;         // what START_PRINTJOB answers
  int32_t fit = 1;                 // what INQ_FITTOPAGE answers
  int32_t page_params = 0, starts = 0;
  int32_t line_widths_restored = 0;
};
extern ViewsPrintFake views_print_fake;
