#pragma once
// Names held as integer words (four characters a word, lowest byte first),
// blank-padded copies, and the 2-D rotation.
#include <cstdint>

#include "runtime/fixed_text.h"

// The bytes of iarr(1..n) into characters 4i-3 .. 4i of str, and back.
// Words that do not fit in str are left out.
void INTCHA(int32_t& n, int32_t* iarr, TextRef str);
void CHAINT(int32_t& n, int32_t* iarr, TextRef str);
// src(1..m) into dst(1..m), dst(m+1..n) blank; at most n characters.
void PUTSTR(TextRef dst, int32_t& n, TextRef src, int32_t& m);
// Rotates (x, y) in place by sine a and cosine b.
void UTRAN(double& x, double& y, double& a, double& b);
