// PROVISIONAL: text/ stand-in: no glyph outlines are cached yet, so there is nothing to
// empty. Replaced when the TrueType glyph outlines are built.
#include "text/glyph_cache.h"

void init_glyph_cache() {}
