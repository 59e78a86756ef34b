#pragma once
// Engine messages: string-table ids with optional values.
#include <cstdint>

// Error message n with an integer value.
void CERRV(int32_t& n, int32_t& i);
