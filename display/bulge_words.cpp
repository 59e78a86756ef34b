#include "display/bulge_words.h"

#include <cstdlib>

int32_t NOT_BULGE(int32_t& word) { return std::abs(static_cast<int64_t>(word)) <= kLargestVertexWord ? 1 : 0; }

void INVERT_BULGE(int32_t& word) {
  if (NOT_BULGE(word) == 1) return;
  // Both encodings put the bulge's sign into the offset from 370,000,000, so
  // reflecting the word about it negates the bulge.
  const int64_t magnitude = std::abs(static_cast<int64_t>(word));
  const int64_t inverted = 2 * static_cast<int64_t>(kBulgeOffset) - magnitude;
  word = static_cast<int32_t>(word < 0 ? -inverted : inverted);
}
