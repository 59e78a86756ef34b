/*
 * Searches a text for a pattern from the front (LINDEX) or from the back (INDEXR), returning a
 * position counted from 1, or 0 when there is none. An empty pattern is never found.
 */
#include "geometry/char_search.h"

#include <algorithm>
#include <cstring>

namespace {

struct SearchSpan {
  const char* text;
  const char* pattern;
  int32_t n;
  int32_t m;
  // Number of start positions, 0 when the pattern cannot fit.
  int32_t starts() const { return (m < 1 || m > n) ? 0 : n - m + 1; }
  // i must lie in 1..starts(), or memcmp reads past the text.
  bool matches_at(int32_t i) const { return std::memcmp(text + (i - 1), pattern, m) == 0; }
};

SearchSpan span_of(TextRef str, int32_t n, TextRef pat, int32_t m) {
  // Clamping keeps a negative or too large length within the characters held.
  return {str.data(), pat.data(), std::clamp(n, 0, str.size()), std::clamp(m, 0, pat.size())};
}

}  // namespace

int32_t LINDEX(TextRef str, int32_t& n, TextRef pat, int32_t& m) {
  SearchSpan s = span_of(str, n, pat, m);
  for (int32_t i = 1, last = s.starts(); i <= last; ++i)
    if (s.matches_at(i)) return i;
  return 0;
}

int32_t INDEXR(TextRef str, int32_t& n, TextRef pat, int32_t& m) {
  SearchSpan s = span_of(str, n, pat, m);
  for (int32_t i = s.starts(); i >= 1; --i)
    if (s.matches_at(i)) return i;
  return 0;
}
