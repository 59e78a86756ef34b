#pragma once
// The 8 x 8 monochrome fill patterns of fill codes 2..11 (bitmap resources
// 5048..5057).
#include <cstdint>

// The rows of the pattern of fill code 2..11, bottom row first, most
// significant bit leftmost; null for any other code.
const uint8_t* fill_pattern_rows(int32_t code);
