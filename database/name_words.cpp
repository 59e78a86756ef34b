/*
 * Copies names between integer words and text, pads strings with blanks and rotates a 2-D vector.
 */
#include "database/name_words.h"

#include <algorithm>
#include <cstring>

#include "runtime/int_stacks.h"

void INTCHA(int32_t& n, int32_t* iarr, TextRef str) {
  int32_t words = std::min(n, str.size() / 4);
  for (int32_t i = 0; i < words; ++i) std::memcpy(str.data() + 4 * i, &iarr[i], 4);
}

void CHAINT(int32_t& n, int32_t* iarr, TextRef str) {
  int32_t words = std::min(n, str.size() / 4);
  for (int32_t i = 0; i < words; ++i) iarr[i] = bytes_to_int(str.data() + 4 * i);
}

void PUTSTR(TextRef dst, int32_t& n, TextRef src, int32_t& m) {
  int32_t field = std::clamp(n, 0, dst.size());
  // A count m beyond src copies only what src holds and the rest becomes blanks; a negative m
  // gives all blanks.
  int32_t copy = std::clamp(std::min(m, field), 0, src.size());
  std::memmove(dst.data(), src.data(), static_cast<size_t>(copy));
  std::memset(dst.data() + copy, ' ', static_cast<size_t>(field - copy));
}

void UTRAN(double& x, double& y, double& a, double& b) {
  // y needs the x from before the turn: with a = 1, b = 0, (1, 0) becomes (0, 1).
  double x0 = x, y0 = y;
  x = b * x0 - a * y0;
  y = a * x0 + b * y0;
}
