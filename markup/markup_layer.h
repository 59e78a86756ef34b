#pragma once
// The mark-up layer as the Windows layer knows it.
#include <cstdint>

// The layer index last recorded by mark_markup_layer (-1 = none yet).
int32_t windows_markup_layer();
