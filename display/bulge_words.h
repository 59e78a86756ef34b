#pragma once
// Vertex words of curve and plane vertex lists: a point number (or a marked
// point, 60,000,000 + the point number), or, for a magnitude above
// 349,999,999, an encoded bulge: 370,000,000 + round(bulge x 1e7) for
// |bulge| <= 1, else 370,000,000 +- (round(1e7 / |bulge|) + 10,000,000) with
// the bulge's sign.
#include <cstdint>

inline constexpr int32_t kBulgeOffset = 370000000;
inline constexpr int32_t kLargestVertexWord = 349999999;

// 1 when |word| <= 349,999,999 (a point or reference), 0 for a bulge word.
int32_t NOT_BULGE(int32_t& word);
// Negates the bulge the word encodes, in place (a word that is no bulge is
// left alone).
void INVERT_BULGE(int32_t& word);
