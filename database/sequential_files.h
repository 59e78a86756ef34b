#pragma once
// Closing the engine's sequential file channels.
#include <cstdint>

// Closes the file of the unit, deleting it when del is not 0, else keeping it.
// A unit with no open file is left alone.
void CLOSSQ(int32_t& unit, int32_t& del);
