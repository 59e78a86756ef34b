/*
 * Measures stacked text written inline in a string, steps through it character by character, and
 * reads single characters that may be written as seven-character codes. ISTART_INLINE_STACK must
 * run first on a stack: it measures both parts and leaves in XJCMS which one is wider.
 * INLINE_STACK_CHAR then reads that flag at each position and keeps its own progress in XJCMS, so
 * the two share state beyond their arguments.
 */
#include "text/inline_codes.h"

#include <algorithm>

#include "database/font_table.h"
#include "runtime/string_slots.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kUnicodeCodeLength = 7;

// One part of a stack: its width and, in a known SHX font, the margins of
// its first and last characters.
struct StackPart {
  double width = 0.0;
  double left = 0.0;
  double right = 0.0;
  double ink() const { return width - left - right; }
};

// The index of the text state's font among the known SHX fonts (negative
// when it is none of them).
int32_t shx_index_of_current_font() {
  // A font number out of range leaves the name unset. The lookup takes no argument, so the name is
  // handed over in string slot 1, overwriting what was there.
  const int32_t font = XJCMS.font_number;
  FixedText<256> name;
  if (font >= 1 && font <= kMaxFonts) name = XJFONT.name[font - 1];
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, name);
  return shx_font_index();
}

}  // namespace

// Sets length to the characters consumed: 0 for empty input, 7 for a recognised code, otherwise 1.
// A backslash that starts no valid code is returned as itself.
int32_t IGET_UNICODE_ICHAR(TextRef text, int32_t& n, int32_t& length) {
  length = 0;
  if (n <= 0 || text.size() < 1) return 0;
  length = 1;
  if (n >= kUnicodeCodeLength && text.size() >= kUnicodeCodeLength && text.at(1) == '\\') {
    int32_t slot = 1;
    ASSIGN_C_STRING(slot, text.sub(1, kUnicodeCodeLength));
    int32_t seven = kUnicodeCodeLength;
    const int32_t code = unicode_char_code(seven);
    if (code > 0) {
      length = kUnicodeCodeLength;
      return code;
    }
  }
  return static_cast<unsigned char>(text.at(1));
}

int32_t IGET_UNICODE_ITH(TextRef text, int32_t& n, int32_t& length) {
  if (n < 0) {
    length = 0;
    return 0;
  }
  // Turns the code into a 1-based font index: a blank, 32, gives 1. Empty text with n = 0 gives
  // -31, so callers must check length.
  return IGET_UNICODE_ICHAR(text, n, length) - 31;
}

int32_t ISTART_INLINE_STACK(TextRef text, int32_t& n, int32_t& position, StackMeasure& stack) {
  stack = StackMeasure{};
  const int32_t n_used = std::min(n, text.size());
  // The shortest stack is "\S", one character, its separator and ";": five
  // characters from the "\" on.
  if (XJCMS.stack_mode == 1 || position < 1 || position + 4 > n_used || text.at(position) != '\\' ||
      text.at(position + 1) != 'S')
    return 0;
  const int32_t shx = shx_index_of_current_font();
  stacking_alignment_word() = 1;
  bool in_numerator = true;
  StackPart numerator, denominator;
  int32_t k = position + 2;
  stack.code_length = 2;
  // An alignment prefix needs the same behind it: the reader writes every
  // drawing's stack with one ("\S0:1/;").
  if (k + 4 <= n_used && text.at(k) >= '0' && text.at(k) <= '2' && text.at(k + 1) == ':') {
    // Digits 0 to 2 are stored as 1 to 3; without a prefix the word stays 1.
    stacking_alignment_word() = 1 + (text.at(k) - '0');
    k += 2;
    stack.code_length = 4;
  }
  for (; k <= n_used; ++k) {
    const char c = text.at(k);
    if (c == ';') break;
    // Only the first unescaped separator splits the stack; later ones are measured as text.
    if (c == '/' && text.at(k - 1) != '\\' && stack.separator == ' ') {
      stack.separator = '/';
      in_numerator = false;
    } else if (c == '^' && stack.separator == ' ') {
      stack.separator = '^';
      in_numerator = false;
      if (k < n_used && text.at(k + 1) == ' ') ++k;
    } else {
      double w = 0.0;
      int32_t l = 0, rest = n_used - k + 1;
      SYMWD1(text.sub(k, rest), rest, w, l);
      // Stops on the last character of a multi-character code, as the loop adds one more; a length
      // of 0 still advances.
      k += std::max(l, 1) - 1;
      StackPart& part = in_numerator ? numerator : denominator;
      if (shx >= 0) {
        int32_t index = shx, code = static_cast<unsigned char>(text.at(k));
        double left = 0.0, right = 0.0;
        stacked_text_offsets(index, code, XJCMS.height, XJCMS.width_factor, left, right);
        // Zero width marks the part's first character; the right margin is overwritten until the
        // last one.
        if (part.width == 0.0) part.left = left;
        part.right = right;
      }
      part.width += w;
    }
  }
  stack.width = std::max(numerator.width, denominator.width);
  if (denominator.ink() > numerator.ink()) {
    XJCMS.numerator_wider = 0;
    stack.bar_start = denominator.left;
    // With width 10 and margins 1 and 2, the bar runs from 1 to 8.
    stack.bar_end = stack.width - denominator.right;
  } else {
    XJCMS.numerator_wider = 1;
    stack.bar_start = numerator.left;
    stack.bar_end = stack.width - numerator.right;
  }
  if (stack.separator == '/') {
    // Centres the narrower part: widths 10 and 6 give an offset of 2.
    if (denominator.ink() >= numerator.ink())
      stack.numerator_offset = (denominator.width - numerator.width) / 2.0;
    else
      stack.denominator_offset = (numerator.width - denominator.width) / 2.0;
  }
  return 1;
}

// Returns 1 for control characters and for characters of the narrower part, otherwise 0. May move
// position past a blank after "^".
int32_t INLINE_STACK_CHAR(TextRef text, int32_t& n, int32_t& position) {
  const int32_t m = std::min(n, text.size());
  if (m <= 0 || position < 1 || position > m) return 0;
  const char c = text.at(position);
  if (c == ';') {
    XJCMS.stack_mode = 0;
    XJCMS.in_denominator = 0;
    return 1;
  }
  if (c == '\\' && position < m && text.at(position + 1) == '/') {
    XJCMS.escaped_slash = 1;
    return 1;
  }
  if (c == '/' && XJCMS.escaped_slash != 1 && XJCMS.in_denominator == 0) {
    XJCMS.stack_mode = 1;
    XJCMS.in_denominator = 1;
    return 1;
  }
  if (c == '^' && XJCMS.in_denominator == 0) {
    if (position < m && text.at(position + 1) == ' ') ++position;
    XJCMS.stack_mode = 1;
    XJCMS.in_denominator = 1;
    return 1;
  }
  // The escaped slash has now been passed as text, so the next one can separate again.
  if (c == '/') XJCMS.escaped_slash = 0;
  const bool narrower = (XJCMS.stack_mode == 2 && XJCMS.numerator_wider == 0) ||
                        (XJCMS.stack_mode == 1 && XJCMS.numerator_wider == 1);
  return narrower ? 1 : 0;
}
