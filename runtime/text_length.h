#pragma once
// Trimmed length of blank-padded engine text. Every routine looks at the
// first n characters of the text (n is held to the text's size).
#include <cstdint>

#include "runtime/fixed_text.h"

// L = position of the last character that counts in text(1:n): trailing blanks
// do not count, carriage returns among them become blanks, a final "^^" is cut,
// a NUL ends the text before it; an all-blank text gives 1.
void STRIP(TextRef text, int32_t& n, int32_t& L);

// As STRIP, but NULs count as blanks (they are turned into blanks) and a
// final "^^" is recognised only when its second caret stands at position 3 or
// later.
void STRIP0(TextRef text, int32_t& n, int32_t& L);

// F = position of the first non-blank character of text(1:n), one less when
// that character is a NUL; an all-blank text gives n.
void STRIPF(TextRef text, int32_t& n, int32_t& F);

// Plain-value form of STRIP for callers inside the runtime.
int32_t strip_length(TextRef text, int32_t n);
