#pragma once
// The TrueType output's side of the output device: fonts built from logical
// fonts, the font selected on the device, and the width cache that measures
// each font once, at height 8192, and scales its advances afterwards.
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <cstdint>
#include <string>

#include "text/ttf_fonts.h"

// Wide text: one 16-bit character per position.
using WideText = std::u16string;

// The font of a logical font at a pixel size (the em height), and its raw font.
QFont ttf_qfont(const TtfLogFont& font, double pixel_size);
QRawFont ttf_raw_font(const TtfLogFont& font, double pixel_size);

// A font height in whole pixels: rounded, 1..16384.
int32_t ttf_font_pixels(double font_height);
// Selects the font for one piece of a line: the work font at the font height,
// underlined or not, its width fitted to the width factor times the face's
// narrow/wide factor, which also becomes the width scale. Returns the font
// it replaces.
TtfLogFont select_ttf_font(const TtfLogFont& work, double font_height, double width_factor, bool underline,
                           int32_t font_index);

// The font selected on the output device; selecting returns the one it replaces.
TtfLogFont ttf_select_font(const TtfLogFont& font);
const TtfLogFont& ttf_selected_font();

// The selected font's metrics scaled to a height: heights by height / 8192,
// character widths also by the width scale.
struct TtfTextMetrics {
  double height = 0, ascent = 0, descent = 0, internal_leading = 0, external_leading = 0;
  double average_char_width = 0, max_char_width = 0, overhang = 0;
  int32_t weight = 400;
};

// The magnitude of the width factor that every width below is scaled by.
void set_width_scale(double width_factor);
double width_scale();

// Width (the sum of the scaled advances) and cell height of the first count
// characters (-1 all) in the selected font at the height.
void text_extent(double height, const char16_t* text, int32_t count, double& width, double& cell_height);
// Whole-pixel advances, one per character, rounded along the running sum so
// that rounding does not accumulate along the line.
void text_advances(double height, const char16_t* text, int32_t count, int32_t* advances);
TtfTextMetrics text_metrics(double height);
// The character width of the logical font for the width factor: 0 (the
// font's own) when the factor is exactly 1.0, else |factor| times the
// average character width at the font's height.
void fit_logfont_width(TtfLogFont& font, double width_factor);
// Glyphs of the characters in the selected font's face; a character the face
// lacks comes from an installed face that holds it, whose number (from 1)
// the glyph carries in its top byte.
void text_glyphs(const char16_t* text, int32_t count, quint32* glyphs);
// The selected font's raw font at a pixel size.
QRawFont selected_raw_font(double pixel_size);
// The raw font of a glyph's face (the selected font's own or a fallback
// face) at a pixel size; the glyph's face number (0 the font's own) and its
// index in that face.
QRawFont selected_face_raw_font(quint32 glyph, double pixel_size);
quint32 glyph_face(quint32 glyph);
quint32 glyph_index(quint32 glyph);
// The outline of a glyph of the selected font's face at a pixel size (y
// down), read once per face at the measuring height and scaled.
QPainterPath selected_glyph_outline(quint32 glyph, double pixel_size);
// Frees the width cache (program end).
void free_width_cache();
// Records in the width cache and characters measured so far.
int32_t width_cache_records();
int64_t width_cache_measured();
// Two logical fonts share a width record when their heights have the same
// sign and weight, italic, character set and face name are equal.
bool same_font_key(const TtfLogFont& a, const TtfLogFont& b);
