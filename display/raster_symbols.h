#pragma once
// Whether the current drawing holds raster images, as the edition menus ask.
#include <cstdint>

// Nonzero when the current drawing holds raster-image symbols.
int32_t INQ_HAS_BITMAPS();
