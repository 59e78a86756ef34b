#pragma once
#include <cstdint>

// Sets the flag that silences the engine's error messages and popups (runs
// without a user, such as command-line conversions).
void SET_NO_ERROR_MSGS(int32_t& flag);
