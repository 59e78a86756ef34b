#pragma once
// Fake of the print page's mapping origin: where a printed pixel (x, y) lands
// on the printer's image, (x + x_offset, height - y).
#include <cstdint>

struct FakePrintPage {
  int32_t x_offset = 0;
  int32_t height = 0;
};
extern FakePrintPage fake_print_page;
