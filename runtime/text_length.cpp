#include "runtime/text_length.h"

#include <cstdint>
#include <cstring>

namespace {

int32_t bounded(TextRef text, int32_t n) {
  if (n > text.size()) return text.size();
  return n < 0 ? 0 : n;
}

// The scan of STRIP and STRIP0; nul_is_blank selects STRIP0's rules.
int32_t trimmed_length(TextRef text, int32_t n, bool nul_is_blank) {
  const int32_t first_caret_pair = nul_is_blank ? 3 : 2;
  // Trailing blanks eight at a time first: most engine texts are short in
  // buffers of 256, and a blank is only passed over below.
  int32_t start = bounded(text, n);
  constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
  while (start >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + start - 8, sizeof word);
    if (word != kEightBlanks) break;
    start -= 8;
  }
  for (int32_t i = start; i >= 1; --i) {
    char& c = text.at(i);
    if (c == ' ') continue;
    if (c == '\r') {
      c = ' ';
      continue;
    }
    if (c == '\0') {
      if (!nul_is_blank) return i - 1;
      c = ' ';
      continue;
    }
    if (c == '^' && i >= first_caret_pair && text.at(i - 1) == '^') return i - 2;
    return i;
  }
  return 1;
}

}  // namespace

void STRIP(TextRef text, int32_t& n, int32_t& L) { L = trimmed_length(text, n, false); }

void STRIP0(TextRef text, int32_t& n, int32_t& L) { L = trimmed_length(text, n, true); }

void STRIPF(TextRef text, int32_t& n, int32_t& F) {
  int32_t m = bounded(text, n);
  for (int32_t i = 1; i <= m; ++i) {
    char c = text.at(i);
    if (c == ' ') continue;
    F = c == '\0' ? i - 1 : i;
    return;
  }
  F = n;
}

int32_t strip_length(TextRef text, int32_t n) { return trimmed_length(text, n, false); }
