#pragma once
// Test fake of the out-of-limit flag of the drawing-pass flags.
#include <cstdint>

extern int32_t& fake_out_of_limit_flag;
