#pragma once
// Test control of the device layer's palette and record of its cursor calls.
#include <string>

#include "runtime/upcalls.h"

extern ViewPalette g_fake_palette;
// "a0", "a1" for set_arrow_cursor, "f" for flush_drawing_c, in call order.
extern std::string g_fake_view_calls;
