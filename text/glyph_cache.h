#pragma once
// The glyph outline cache: the outlines of the characters of one mirrored
// text line, read from the face at the line's font height, placed, mirrored
// and rotated point by point, and filled as paths. Rebuilt for every mirrored
// line.
#include <cstdint>
#include <string>
#include <vector>

#include "text/ttf_fonts.h"

inline constexpr int32_t kGlyphCacheSize = 255;

// One point of an outline path: kind 0 starts a contour, 1 a straight piece
// to the point, 2 a cubic piece (the point and the next two, its second
// control point and its end, are of kind 3).
struct OutlinePoint {
  int32_t x = 0, y = 0;
  uint8_t kind = 0;
};

struct GlyphRecord {
  std::vector<OutlinePoint> points;  // whole pixels, y up, at the glyph's origin
  std::vector<OutlinePoint> placed;  // device pixels
  int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // box of the placed glyph
};

struct GlyphCache {
  GlyphRecord glyphs[kGlyphCacheSize];
  int32_t count = 0;
};
extern GlyphCache glyph_cache;

// Empties the cache (at engine start).
void init_glyph_cache();
// Frees the outlines of the glyphs in use.
void free_glyph_cache();
// Loads the outline of every character of the text (at most 255) in the
// work font at the height rounded to whole pixels.
void build_text_outlines(const std::u16string& text, int32_t font_index, double height, const TtfLogFont& work);
// Draws the loaded outlines at (x, y) (view pixels, y up), shifted back along
// the baseline and down from it; a negative font height mirrors the glyphs
// vertically, a negative width factor horizontally (the line then runs
// backwards); the angle (radians) turns the placed points.
void draw_text_outlines(double x, double y, const std::u16string& text, double font_height, double width_factor,
                        double h_shift, double v_shift, double angle, int32_t font_index, const TtfLogFont& work);
