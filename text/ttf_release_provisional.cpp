// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// The glyph outline cache released when the graphics device closes;
// none exists yet (the glyph outlines replace this file).
#include "graphics/upcalls.h"

void free_glyph_cache() {}
