/*
 * Moves text between engine fields and the numbered slots of CSTRINGS, where a text has both a NUL
 * and a length word. The retrieve routines go by the length word, while get_cstring stops at the
 * NUL. The integer settings routines place section and key in slots 5 and 6 before they call the
 * ini layer.
 */
#include "runtime/string_slots.h"

#include <algorithm>
#include <cstring>

#include "runtime/ini.h"
#include "runtime/text_length.h"

CstringsBlock CSTRINGS = [] {
  CstringsBlock b;
  std::memset(b.len, 0, sizeof b.len);
  std::memset(b.text, ' ', sizeof b.text);
  return b;
}();

namespace {

void normalise(int32_t& k) {
  if (k < 1 || k > kSlotCount) k = 1;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Puts the NUL behind the first n characters of slot k and sets its length.
void close_slot(int32_t k, int32_t n) {
  // n must be below kSlotSize, or the NUL would land outside the slot.
  CSTRINGS.text[k - 1][n] = '\0';
  CSTRINGS.len[k - 1] = n;
}

}  // namespace

TextRef cstring_slot(int32_t k) {
  normalise(k);
  return TextRef(CSTRINGS.text[k - 1], kSlotSize);
}

int32_t& cstring_len(int32_t k) {
  normalise(k);
  return CSTRINGS.len[k - 1];
}

void put_cstring(int32_t k, const char* text) {
  normalise(k);
  char* slot = CSTRINGS.text[k - 1];
  std::memset(slot, ' ', kSlotSize);
  size_t n = text ? strnlen(text, kSlotSize) : 0;
  std::memcpy(slot, text, n);
  // A text of exactly 256 characters gets no NUL in its slot, so readers must stop at kSlotSize
  // themselves.
  if (n < static_cast<size_t>(kSlotSize)) slot[n] = '\0';
  CSTRINGS.len[k - 1] = static_cast<int32_t>(n);
  if (n > 128 && k < kSlotCount) {
    // Index k is slot k + 1, since the array counts from 0.
    char* next = CSTRINGS.text[k];
    size_t rest = n - 128;  // at most 128 characters: the NUL always fits
    std::memcpy(next, text + 128, rest);
    next[rest] = '\0';
  }
}

std::string get_cstring(int32_t k) {
  normalise(k);
  const char* slot = CSTRINGS.text[k - 1];
  return std::string(slot, strnlen(slot, kSlotSize));
}

void ASSIGN_C_STRING(int32_t& k, TextRef text) {
  static char work[kSlotSize];
  TextRef w(work, kSlotSize);
  w.assign(text.view());
  // The limit of 255 leaves room for the NUL.
  int32_t L = strip_length(w, kSlotSize - 1);
  normalise(k);
  std::memcpy(CSTRINGS.text[k - 1], work, kSlotSize);
  close_slot(k, L);
}

void ASSIGN_C_STRING_RAW(int32_t& k, TextRef text, int32_t& n) {
  normalise(k);
  // The caller's n becomes the length, so trailing blanks can count as text.
  int32_t m = clamp(n, 0, kSlotSize - 1);
  TextRef(CSTRINGS.text[k - 1], kSlotSize).assign(text.view());
  close_slot(k, m);
}

void ASSIGN_C_STRING_RAWA(int32_t& k, TextRef text, int32_t& n) {
  normalise(k);
  int32_t m = clamp(n, 0, kSlotSize - 1);
  // Writes the first m characters only; behind the NUL the slot keeps its old content.
  TextRef(CSTRINGS.text[k - 1], m).assign(text.prefix(m));
  close_slot(k, m);
}

void RETRIEVE_C_STRING(int32_t& k, TextRef var, int32_t& n) {
  int32_t len = 0;
  RETRIEVE_C_STRING_LEN(k, var, n, len);
}

void RETRIEVE_C_STRING_LEN(int32_t& k, TextRef var, int32_t& n, int32_t& len) {
  normalise(k);
  // For an empty slot this is the only change to var, so characters after the first n stay as they
  // were.
  var.sub(1, clamp(n, 0, var.size())).fill_blank();
  len = 0;
  int32_t word = CSTRINGS.len[k - 1];
  if (word <= 0) return;
  // n plays no part here: a length word of 20 gives 20 characters if var has room, even when n is
  // 5.
  len = std::min({word, kSlotSize, var.size()});
  var.assign(std::string_view(CSTRINGS.text[k - 1], static_cast<size_t>(len)));
}

void XJ_GET_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& def, int32_t& flag) {
  // Variables, because ASSIGN_C_STRING takes the slot number by reference.
  int32_t k5 = 5, k6 = 6;
  ASSIGN_C_STRING(k5, section);
  ASSIGN_C_STRING(k6, key);
  ini_get_int_f(value, def, flag);
}

void XJ_WRITE_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& flag) {
  int32_t k5 = 5, k6 = 6;
  ASSIGN_C_STRING(k5, section);
  ASSIGN_C_STRING(k6, key);
  ini_write_int_f(value, flag);
}

