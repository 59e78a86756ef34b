/*
 * Changes, filters and packs characters in fixed text fields and works on 32-bit words. Character
 * positions count from 1, and text lengths are held to the field size.
 */
#include "runtime/char_words.h"

namespace {
int32_t clamp_count(int32_t n, int32_t size) { return n < 0 ? 0 : (n > size ? size : n); }
}  // namespace

void CONVERT_UPPER(TextRef text, int32_t& n) {
  for (int32_t i = 1, last = clamp_count(n, text.size()); i <= last; ++i)
    if (text.at(i) >= 'a' && text.at(i) <= 'z') text.at(i) = static_cast<char>(text.at(i) - 32);
}

void CONVERT_LOWER(TextRef text, int32_t& n) {
  for (int32_t i = 1, last = clamp_count(n, text.size()); i <= last; ++i)
    if (text.at(i) >= 'A' && text.at(i) <= 'Z') text.at(i) = static_cast<char>(text.at(i) + 32);
}

void CONVERT_UPPER256(TextRef text) {
  int32_t n = 256;
  CONVERT_UPPER(text, n);
}

void COMPRS(TextRef text, int32_t& n, TextRef out, int32_t& m, int32_t& empty) {
  m = 0;
  empty = 0;
  // Must precede the loop, which keeps "E" but not "e"; the caller's text stays changed.
  CONVERT_UPPER(text, n);
  for (int32_t i = 1, last = clamp_count(n, text.size()); i <= last; ++i) {
    char c = text.at(i);
    bool keep = (c >= '0' && c <= '9') || c == ',' || c == 'E' || c == '.' || c == '+' || c == '-';
    // Once out is full, further characters are dropped and m stays at its size.
    if (keep && m < out.size()) out.at(++m) = c;
  }
  if (m == 0) empty = 1;
}

int32_t IXOR(int32_t& a, int32_t& b) { return a ^ b; }

int32_t JISHFT(int32_t& i, int32_t& n) {
  if (n == 0) return i;
  // Negated in 64 bits because -INT32_MIN does not fit in 32. A shift of 33 becomes 1.
  uint32_t count = static_cast<uint32_t>(n > 0 ? n : -static_cast<int64_t>(n)) % 32u;
  if (n > 0) return static_cast<int32_t>(static_cast<uint32_t>(i) << count);
  return i >> count;  // arithmetic: the sign bit is copied in
}

void CHA4(TextRef text, int32_t& i) {
  uint32_t u = static_cast<uint32_t>(i);
  for (int32_t k = 1; k <= 4 && k <= text.size(); ++k) text.at(k) = static_cast<char>((u >> (8 * (k - 1))) & 0xFF);
}

// The array must hold n elements; zero or negative n writes nothing.
void SET_TO_ZERO(int32_t& n, int32_t* array) {
  for (int32_t k = 0; k < n; ++k) array[k] = 0;
}

void SET_ARRAY(int32_t& n, int32_t* target, const int32_t* source) {
  for (int32_t k = 0; k < n; ++k) target[k] = source[k];
}
