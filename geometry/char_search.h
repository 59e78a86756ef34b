#pragma once
// Searches for a character sequence in engine text (file, font, block and layer
// names). The comparison is exact: case and blanks count, nothing is trimmed.
#include <cstdint>

#include "runtime/fixed_text.h"

// 1-based position of the first occurrence of pat(1..m) in str(1..n), or 0.
// Counts beyond a buffer are cut to the buffer; m < 1 or m > n gives 0.
int32_t LINDEX(TextRef str, int32_t& n, TextRef pat, int32_t& m);
// 1-based position of the last occurrence of pat(1..m) in str(1..n), or 0.
int32_t INDEXR(TextRef str, int32_t& n, TextRef pat, int32_t& m);
