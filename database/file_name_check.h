#pragma once
// File and font names prepared for messages.
#include "runtime/fixed_text.h"

// Names longer than this are shortened around "...".
inline constexpr int32_t kMessageNameLength = 64;
