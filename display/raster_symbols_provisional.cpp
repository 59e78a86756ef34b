// PROVISIONAL: display/ stand-in: the raster images replace it. No drawing
// holds raster-image symbols yet.
#include "display/raster_symbols.h"

int32_t INQ_HAS_BITMAPS() { return 0; }
