/*
 * Lets tests set and read the switch behind the print range fakes.
 */
#pragma once
#include <cstdint>

extern int32_t print_fake_range_switch;
