#pragma once
#include <cstdint>

extern int32_t g_in_refsym;  // what IN_REFSYM returns
