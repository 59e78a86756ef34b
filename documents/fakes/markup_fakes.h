#pragma once
#include <cstdint>

// The last explode-all choice written (-1 none).
extern int32_t g_written_explode_all;
