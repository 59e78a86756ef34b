#pragma once
// The fake quiet flag of the display modes (1 = no message beep).
#include <cstdint>

extern int32_t g_fake_quiet_flag;
