#pragma once
// Pen/thickness words: pen number in bits 16-31, thickness index in bits 0-15.
#include <cstdint>

// word := thick, then the pen goes into bits 16-31.
void PENTH_PCK(int32_t& word, int32_t& pen, int32_t& thick);
void PENTH_UPK(int32_t& word, int32_t& pen, int32_t& thick);
// Pen (bits 16-31) and thickness index (bits 0-15), sign-extended.
int32_t NNNPEN(int32_t& word);
int32_t NNNLTH(int32_t& word);
