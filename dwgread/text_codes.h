#pragma once
// DWG text codes that the engine's text layout asks the reader for: "\U+hhhh"
// character codes, the known SHX fonts and file paths as the platform names
// them.
#include <cstdint>
#include <string>
#include <string_view>

// The code of a "\U+hhhh" sequence ("U" or "u", "+", then exactly four
// hexadecimal digits of either case) at the start of a text longer than 6
// characters, else 0.
int32_t parse_unicode_escape(std::string_view text);
// The index (0..13) of a font among the 14 known SHX fonts, by its file title
// (folder and extension removed, letter case ignored); -1 when it is none.
int32_t shx_metrics_index(std::string_view name);
// The short (8.3) form of a path into buffer (at most size - 1 characters and
// a NUL); Linux paths have no short form, so the path is copied as it is.
void get_short_path(const char* path, char* buffer, int32_t size);

// ---- Turning drawing text into the program's single-byte text ----
//
// The program's text keeps "%%O" and "%%U" for the stroke-text drawer, has
// the degree, plus-minus and diameter signs as the bytes 176, 177 and 216,
// and carries characters above 255 as "\U+hhhh". The decoding follows the
// text mode switches of the text being read (symbol font, special font,
// Greek), the drawing's version code and code page.

// Decodes text into result (the text itself is changed by the first two
// passes: double-byte folding in a style of the extended-font kind, then the
// special codes); 1 when the text holds a GD&T position mark ("\U+2316").
int32_t decode_dwg_text(std::string& text, std::string& result, std::string_view style, int32_t truetype);
// The second pass alone: special-font pairs kept, bytes 0x80 and 0x81 of a
// stroke font become 176 and 177, "%%d", "%%p", "%%c" the bytes 176, 177, 216.
void normalise_text_codes(std::string& text, int32_t truetype);
// Greek code page (32): every byte as its character, those above 255 as
// "\U+hhhh" (which sets Greek mode, as do escapes already present); at most
// 511 characters, an escape never cut in two.
void escape_code_page_text(std::string& text);
// Greek mode's letter shift: ASCII letters outside "\U+" escapes move to the
// Greek letters of ANSI 1253 ("A" becomes 0xC1).
void greek_shift_letters(std::string& text);
// The code-page conversions a drawing text gets on reading: Cyrillic
// (code page 29 with UseCodePage) lowers bytes from 0x80 by 16; Greek (code
// page 32) escapes the text and, in Greek mode, shifts its letters unless
// greek_style is set (the text's style is itself a Greek one).
void convert_code_page_text(std::string& text, bool greek_style);
// The text of a symbol-font pair ("~" and next: the pair's byte, else next)
// and of a special-font pair (a back quote and next: the pair's byte or
// text, else next).
std::string symbol_pair_text(char next);
std::string special_pair_text(char next);
// Mark-up and touched-up texts: "%%c", "%%d", "%%p" (lower case) become the
// bytes 216, 176, 177; "%%" with two or three digits the byte of the number
// when it lies in 32..255.
void decode_percent_specials(std::string& text);
void decode_percent_numbers(std::string& text);
