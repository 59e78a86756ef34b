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

// mode 1 encodes bulge into word; any other mode decodes word into bulge. A
// bulge above 20,000,000 in size encodes as +-10,000,000 (decoding to +-1).
void CONV_BULGE(int32_t& mode, double& bulge, int32_t& word);
// Centre (xc, yc, zc) of the arc from point 1 to point 2 whose bulge word is
// 370,000,000 + d: on the left of the chord for a counter-clockwise arc that
// sweeps at most a half turn, on the right for a larger one; zc halfway.
void CALC_CENTER(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& xc,
                 double& yc, double& zc, int32_t& d);
