#pragma once
// The drawing colour numbers (1..255) and their RGB values, for files that
// give a true colour where a colour number is wanted.
#include <cstdint>

namespace dwgkit {

// 0x00RRGGBB of a colour number 1..255 (0 for other numbers).
uint32_t colour_number_rgb(int32_t number);
// The colour number (1..255) nearest to an RGB value (0x00RRGGBB); of two as
// near, the lower number.
int32_t nearest_colour_number(uint32_t rgb);

}  // namespace dwgkit
