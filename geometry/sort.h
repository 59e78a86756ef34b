#pragma once
// The engine's two in-place sorts: records of doubles by one of their values
// (hatch and fence intersections) and fixed-length names (layer names). Both
// run the same non-recursive quicksort, which finishes partitions of at most
// 11 elements by selection; neither is stable.
//
// Compare routines return -1, 0 or 1. The direction argument (1 ascending,
// -1 descending) multiplies every comparison.
#include <cstdint>

#include "runtime/fixed_text.h"

// Records: A holds N records of M doubles, record after record; A(k, j) is value
// k of record j (both from 1). Sorts the records by value `key`. Nothing
// happens for N < 2 or a key outside 1..M.
void QSORTR(double* A, int32_t& N, int32_t& M, int32_t& key, int32_t& direction);
// -1, 0 or 1 as A(key, i) is below, equal to or above A(key, j).
int32_t ICOMP(double* A, int32_t& N, int32_t& M, int32_t& key, int32_t& i, int32_t& j);
// Exchanges records i and j (all M values).
void SWOPA(double* A, int32_t& N, int32_t& M, int32_t& i, int32_t& j);

// Names: N names of M characters, name after name. Sorts by the first L
// characters compared as unsigned bytes (so "Z..." sorts before "a..." and a
// blank before any letter). N is cut to the names the buffer holds.
void SORTER(TextRef names, int32_t& N, int32_t& L, int32_t& direction, int32_t& M);
// Compares characters 1..L (at most M) of names i and j: the first differing
// byte decides; 0 when they agree.
int32_t IJCOMP(TextRef names, int32_t& N, int32_t& L, int32_t& i, int32_t& j, int32_t& M);
// Exchanges names i and j (all M characters).
void SWOPZZ(TextRef names, int32_t& N, int32_t& i, int32_t& j, int32_t& M);
