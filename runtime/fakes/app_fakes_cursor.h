#pragma once
// Test fake of the busy cursor: the flags it was called with.
#include <cstdint>
#include <vector>

extern std::vector<int32_t> g_hourglass_calls;
