#pragma once
// DWG text codes that the engine's text layout asks the reader for: "\U+hhhh"
// character codes, the known SHX fonts and file paths as the platform names
// them.
#include <cstdint>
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
