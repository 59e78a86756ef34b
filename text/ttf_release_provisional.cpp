// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// The TrueType caches released when the graphics device
// closes; none exist yet (the TrueType output replaces this file).
#include "graphics/upcalls.h"

void free_glyph_cache() {}
void free_ttf_buffers() {}
void free_width_cache() {}
