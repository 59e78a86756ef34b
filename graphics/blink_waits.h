#pragma once
// Qt-free entries of the device layer for an engine routine that blinks
// something until the user answers: the display's depth and a wait bounded
// by the blink's period.
#include <cstdint>

// Bits per pixel times planes of the display (as device.h declares it).
int32_t get_colour_bits();
// One pump step that waits for the next window message, at most the given
// hundredths of a second, and handles what arrived; nothing is taken from
// the input rings.
void wait_message_within(int32_t& hundredths);
