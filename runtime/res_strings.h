#pragma once
// Texts of the program's string table, loaded by id into static buffers for
// immediate use. Each loader owns one buffer that its next call overwrites, so
// two or three texts can be held at once (say the message in the first, the
// caption in the second). An id without text gives an empty text.
#include <cstdint>

#include "runtime/fixed_text.h"

const char* get_res_string(int32_t id);
const char* get_res_string2(int32_t id);
const char* get_res_string3(int32_t id);
// The text with a newline in front (at most 510 characters of text).
const char* get_res_string_nl(int32_t id);

// Engine-callable: the text of id into string slot 8 with its length word;
// a text longer than 128 characters also continues into slot 9.
void res_string_to_cstr(int32_t& id);
// The text of id into a 256-character engine field (blank-padded), through
// string slot 8.
void LOAD_CSTR(int32_t& id, TextRef text);

// 8-bit text (Windows-1252) to UTF-16 and back, for libraries that take wide
// texts. Results live in static buffers of 1024 units (1023 and a terminator);
// longer texts are cut. Characters without an 8-bit form become "?".
const char16_t* to_wide(const char* text);
const char* to_narrow(const char16_t* text);
