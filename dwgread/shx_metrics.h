#pragma once
// Character metrics of the 14 known stroke (SHX) fonts (their index from
// shx_metrics_index): the widths and margins that lay out tolerance frames
// and multi-line text, in drawing units for a text of the given height.
#include <cstdint>
#include <string_view>

// The width of the text: trailing blanks removed, the advances of every
// character but the last plus the glyph width of the last, times height and
// the staged text's width factor; 0 for a text empty after the trimming, a
// font index outside 0..13, or a text that holds a code below 32.
double shx_text_width(std::string_view text, int32_t font, double height);
// The left bearing of the character (a code 32..258) times height; 0 for a
// font index below 0 or a code outside the table.
double shx_left_bearing(int32_t character, int32_t font, double height);
// The gap right of the character's strokes (advance - glyph width - left
// bearing; the character taken as a code 0..255) times height; 0.2 heights
// for a font index below 0 or a code below 32.
double shx_right_gap(int32_t character, int32_t font, double height);
