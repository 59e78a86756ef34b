#pragma once
// The kernel's side of the engine's message line and message dialog.
#include <cstdint>

// Flushes pending input and shows the engine's message dialog.
void INTRF0(int32_t& mode);
