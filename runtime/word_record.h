#pragma once
// A record whose layout is observable (stored in paged stores and written to
// files as it is): an array of 32-bit words. Doubles occupy two words and may
// start at any word, so they are read and written by copying, never through a
// pointer cast. Word numbers count from 1, as the engine's record layouts do.
#include <cstddef>
#include <cstdint>
#include <cstring>

template <int32_t N>
struct WordRecord {
  static_assert(N > 0);
  int32_t w[N] = {};

  static constexpr int32_t words() { return N; }
  static constexpr size_t bytes() { return sizeof(int32_t) * N; }

  int32_t& word(int32_t i) { return w[i - 1]; }
  int32_t word(int32_t i) const { return w[i - 1]; }

  // The double whose first word is word i.
  double dbl(int32_t i) const {
    double d;
    std::memcpy(&d, &w[i - 1], sizeof d);
    return d;
  }
  void set_dbl(int32_t i, double d) { std::memcpy(&w[i - 1], &d, sizeof d); }

  void clear() { std::memset(w, 0, sizeof w); }
  void* data() { return w; }
  const void* data() const { return w; }
};
