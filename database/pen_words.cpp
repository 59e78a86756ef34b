#include "database/pen_words.h"

#include "geometry/half_words.h"

void PENTH_PCK(int32_t& word, int32_t& pen, int32_t& thick) {
  word = thick;
  PUT_LOW(word, pen);
}

// Both halves in one break of the word (NNNPEN and NNNLTH break it each).
void PENTH_UPK(int32_t& word, int32_t& pen, int32_t& thick) {
  int32_t low_bits = 0, high_bits = 0;
  BREAKF(word, low_bits, high_bits);
  pen = high_bits;
  thick = low_bits;
}

int32_t NNNPEN(int32_t& word) {
  int32_t half = 0;
  GET_LOW(word, half);
  return half;
}

int32_t NNNLTH(int32_t& word) {
  int32_t half = 0;
  GET_HIGH(word, half);
  return half;
}
