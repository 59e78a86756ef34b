#pragma once
// Engine helpers for characters and words: case conversion in place, the
// number-character compressor, bit operations and word fills.
#include <cstdint>

#include "runtime/fixed_text.h"

// In place, over the first n characters: a..z to A..Z (CONVERT_UPPER) or
// A..Z to a..z (CONVERT_LOWER); nothing else changes.
void CONVERT_UPPER(TextRef text, int32_t& n);
void CONVERT_LOWER(TextRef text, int32_t& n);
void CONVERT_UPPER256(TextRef text);

// Upper-cases text(1:n), then appends its digits and ",", "E", ".", "+",
// "-" to out (m characters); empty = 1 when none was kept.
void COMPRS(TextRef text, int32_t& n, TextRef out, int32_t& m, int32_t& empty);

int32_t IXOR(int32_t& a, int32_t& b);
// Left shift for n > 0, arithmetic right shift by -n for n < 0; the count is
// taken modulo 32.
int32_t JISHFT(int32_t& i, int32_t& n);
// The four bytes of i as characters, least significant first.
void CHA4(TextRef text, int32_t& i);
void SET_TO_ZERO(int32_t& n, int32_t* array);
void SET_ARRAY(int32_t& n, int32_t* target, const int32_t* source);
