#pragma once
// In-line codes of engine texts, as the drawing import writes them from
// multi-line DWG/DXF texts:
//   "\U+hhhh" (or "\u+", four hexadecimal digits): one character of that code;
//   ESC "\S" [digit ":"] numerator separator denominator ";": a stacked
//     fraction ("/" centres the narrower part, "^" stacks both from the left,
//     "\/" is a literal slash inside a part);
//   ESC letter ... ESC: a raised ("U") or lowered run.
// ESC is the character with code 27. The stacked-fraction state lives in the
// text state (XJCMS); the stacking alignment word in block DXF (import/).
#include <cstdint>

#include "runtime/fixed_text.h"

inline constexpr char kCodeCharacter = 27;

// The character code at the start of the text and the number of characters
// it takes (7 for a Unicode code, else 1; 0 and result 0 when n <= 0).
int32_t IGET_UNICODE_ICHAR(TextRef text, int32_t& n, int32_t& length);
// The character index (code - 31) at the start of the text; 0 when n < 0.
int32_t IGET_UNICODE_ITH(TextRef text, int32_t& n, int32_t& length);

// What ISTART_INLINE_STACK measures of a stack (drawing units): the x shifts
// of numerator and denominator from the stack's left edge, the stack width
// (the wider part's), the separator ('/', '^' or blank), the characters of
// "\S" and the alignment prefix (2 or 4), and where the fraction bar starts
// and ends.
struct StackMeasure {
  double numerator_offset = 0.0;
  double denominator_offset = 0.0;
  double width = 0.0;
  char separator = ' ';
  int32_t code_length = 0;
  double bar_start = 0.0;
  double bar_end = 0.0;
};
// 1 when a stacked fraction starts at position (that of the "\" after the
// code character) of text(1:n), measured in the loaded font; sets the
// stacking alignment word and the numerator-wider flag of the text state.
int32_t ISTART_INLINE_STACK(TextRef text, int32_t& n, int32_t& position, StackMeasure& stack);
// The width pass inside a stack (stack mode not 0): 1 when the character at
// position is consumed by the stack (a separator, ";", the "\" of "\/", or a
// character of the narrower part), 0 when it is measured. A "^" followed by a
// blank moves the position onto the blank.
int32_t INLINE_STACK_CHAR(TextRef text, int32_t& n, int32_t& position);
