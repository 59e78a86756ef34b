/*
 * Splits a 32-bit word into two 16-bit halves and builds it again. The signed and unsigned
 * families share build_word and differ only in how a split widens the halves. The get routines
 * split and drop one half; the put routines read the half to keep, then rebuild the whole word.
 */
#include "geometry/half_words.h"

namespace {

// The word with `first` in bits 0-15 and `second` in bits 16-31; only the low
// 16 bits of each are kept. Unsigned arithmetic keeps the shifts defined; the
// conversion back to int32_t wraps (two's complement).
int32_t build_word(int32_t first, int32_t second) {
  // Without the mask a negative first half would set bits 16-31 too: -2 and 3 must give 3 * 65536
  // + 65534.
  uint32_t bits = (static_cast<uint32_t>(first) & 0xFFFFu) |
                  ((static_cast<uint32_t>(second) & 0xFFFFu) << 16);
  return static_cast<int32_t>(bits);
}

uint32_t bits_0_15(int32_t word) { return static_cast<uint32_t>(word) & 0xFFFFu; }
uint32_t bits_16_31(int32_t word) { return static_cast<uint32_t>(word) >> 16; }

}  // namespace

void BREAKF(int32_t& word, int32_t& first, int32_t& second) {
  // Copied first because an output may be the same variable as word.
  int32_t w = word;
  // The int16_t step extends the sign: 65534 becomes -2.
  first = static_cast<int16_t>(bits_0_15(w));
  second = static_cast<int16_t>(bits_16_31(w));
}

void PACK(int32_t& word, int32_t& first, int32_t& second) { word = build_word(first, second); }

void GET_HIGH(int32_t& word, int32_t& half) {
  int32_t first, second;
  BREAKF(word, first, second);
  half = first;
}

void GET_LOW(int32_t& word, int32_t& half) {
  int32_t first, second;
  BREAKF(word, first, second);
  half = second;
}

void PUT_HIGH(int32_t& word, int32_t& half) {
  int32_t kept;
  GET_LOW(word, kept);
  int32_t h = half;
  PACK(word, h, kept);
}

void PUT_LOW(int32_t& word, int32_t& half) {
  int32_t kept;
  GET_HIGH(word, kept);
  int32_t h = half;
  PACK(word, kept, h);
}

void JBREAK(int32_t& word, int32_t& first, int32_t& second) {
  int32_t w = word;
  first = static_cast<int32_t>(bits_0_15(w));
  second = static_cast<int32_t>(bits_16_31(w));
}

void JPACK(int32_t& word, int32_t& first, int32_t& second) { word = build_word(first, second); }

void JGET_HIGH(int32_t& word, int32_t& half) {
  int32_t first, second;
  JBREAK(word, first, second);
  half = first;
}

void JGET_LOW(int32_t& word, int32_t& half) {
  int32_t first, second;
  JBREAK(word, first, second);
  half = second;
}

// A half above 65535 loses its upper bits: 65545 is stored as 9.
void JPUT_LOW(int32_t& word, int32_t& half) {
  int32_t kept, unused;
  JBREAK(word, kept, unused);
  int32_t h = half;
  JPACK(word, kept, h);
}
