#pragma once
// TrueType text output: the engine draws a text line with a TrueType face
// of the font table and measures texts through these entries. Text arrives
// in string slot 1 as 8-bit text; "\U+" and four hexadecimal digits stand for
// the character of that code, and only the first 255 characters count.
#include <cstdint>
#include <string>
#include <string_view>

// Draws the line of slot 1 with face font_index at (x, y) (view pixels, y
// up), fitted to target_width (drawing units) at the text height (drawing
// units), justified by code 0..8 (horizontal code mod 3: left, right,
// centre; vertical code div 3: baseline, middle, top; other codes as 0), at
// the angle (radians). start_index is the position of the line's first
// character within the whole text (counted from 1; underlined sections are
// given in those positions). A negative width factor or height draws the
// line mirrored, from its glyph outlines. own_font is not used; status is 0.
void ttf_draw_line(double& x, double& y, int32_t& start_index, double& target_width, double& height,
                   int32_t& justification, double& angle, double& width_factor, double& obliquing,
                   int32_t& bold, int32_t& font_index, int32_t& own_font, int32_t& status);
// Width and cell height (drawing units) of the text of slot 1 with the face
// at the height; status is 0.
void ttf_text_width(double& width, double& cell_height, double& obliquing, double& height, double& width_factor,
                    int32_t& bold, int32_t& font_index, int32_t& status);
// The Unicode value of a Windows-1252 character code 128..255, minus 31 when
// above 31 (the index of the stroke-font character); 0 for other codes.
int32_t ansi_char_unicode_index(int32_t& code);

// Widens engine text: one character per byte (Windows-1252), "\U+XXXX"
// (value not 0) as one character; at most 255 characters.
std::u16string text_to_wide(std::string_view text);
// "%%d", "%%p", "%%c" (either case) as the degree, plus-minus and diameter signs.
void replace_percent_codes(std::u16string& text);
// The justification code's fractions of the width and of the height.
void justification_fractions(int32_t code, double& horizontal, double& vertical);
// Each stacked fraction replaced by its longer part (the upper when equal).
std::u16string flatten_stacks_for_width(const std::u16string& text);
// The width and cell height (drawing units) of a text with the face.
void measure_ttf_text(const std::u16string& text, double& width, double& cell_height, double obliquing,
                      double height, double width_factor, int32_t bold, int32_t font_index);
