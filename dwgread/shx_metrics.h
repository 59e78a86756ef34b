#pragma once
// Character metrics of the 14 known SHX fonts (SIMPLEX, TXT, SCRIPTS,
// SCRIPTC, ROMANS, ROMANT, ROMANC, MONOTXT, ITALICT, ITALIC, ISOCP, COMPLEX,
// GDT, AS_SYM: font index 0..13) for character codes 32..258, in units of the
// text height: through them tolerance frames and multi-line texts measure
// their texts as the stroke fonts draw them.
#include <cstdint>
#include <string>
#include <string_view>

struct ShxMetrics {
  float glyph_width, advance, left_bearing, top;
};
// The record of a code in a font; null for a font index outside 0..13 or a
// code outside 32..258.
const ShxMetrics* shx_metrics(int32_t font, int32_t code);

// The left bearing of character c times the height; 0 for a font index
// below 0 or a code outside 32..258 (a signed character above 127 is one).
double shx_left_bearing(int32_t c, int32_t font, double height);
// The gap after character c (taken as 0..255) to the next one: advance less
// glyph width and left bearing, times the height; 0.2 heights for a font
// index below 0 or a code below 32.
double shx_right_gap(int32_t c, int32_t font, double height);
// The width of a text with its trailing blanks removed: the advances of
// every character but the last and the glyph width of the last, times the
// height and the staged text's width factor. A text that is empty or holds
// a code below 32 (which has no record), or a font index outside 0..13,
// gives 0.
double shx_text_width(std::string_view text, int32_t font, double height);
// Removes trailing blanks (a text of blanks only becomes empty).
void trim_trailing_blanks(std::string& text);
