#pragma once
#include <cstdint>

extern int32_t g_print_running;  // what print_running returns
