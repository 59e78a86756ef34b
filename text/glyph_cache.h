#pragma once
// The TrueType glyph outline cache.

// Empties the cache (at engine start).
void init_glyph_cache();
