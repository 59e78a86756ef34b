#pragma once
// The attribute keys the measuring code looks up by name.
#include <cstdint>

#include "runtime/fixed_text.h"

// The number (1..1024) of the first key in the drawing's attribute-key table
// whose 32-character name equals name(1:len) padded with blanks; 0 when there
// is none. No key is added.
int32_t INDEX_NGA(TextRef name, int32_t& len);
