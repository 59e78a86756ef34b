#pragma once
// Fake line state for the database tests; the packed-word helpers are real
// copies of the bit packing.
#include <cstdint>

struct TextFake {
  int32_t ltype = 0;
  int32_t pen = 1;
  int32_t thick = 0;
  int32_t pen_width_index = 0;
  int32_t line_ref = 0;
};
extern TextFake text_fake;
