#pragma once
// Engine trace writers (the WRT_S family).
#include <cstdint>

#include "runtime/fixed_text.h"

// "(A,' ',I10)": the text (at most 48 characters), a blank, the integer.
void WRT_SI(TextRef text, int32_t& value);
