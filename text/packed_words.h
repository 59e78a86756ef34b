#pragma once
// Packed attribute words of entities.
//
// Layer/line-type word (bit 0 least significant): bits 0-11 layer, 12-19 not
// used (0 when built here, kept by the setters), 20-29 line-type index,
// 30 direction (1 = clockwise), 31 opacity (1 = opaque; the word is then
// negative). Pen word: pen number in bits 16-31, thickness index in bits 0-15.
//
// Each field is masked to its bits on the way in: a layer above 4095 or a
// line type above 1023 keeps only its low bits and never spills into the
// neighbouring fields; only bit 0 of an opacity argument survives.
#include <cstdint>

#include "database/upcalls.h"  // IGETLAY, PUTLAY, PUTOPA, IPACK_* are called from below

int32_t IGET_LTYPE(int32_t& word);
int32_t IGET_DIRECTION(int32_t& word);
int32_t IGETOPA(int32_t& word);

// Bits 0-15 kept, 16-19 cleared, 20-29 = ltype, 30-31 kept.
void PUT_LTYPE(int32_t& word, int32_t& ltype);
// dir 1 sets bit 30, anything else clears it.
void PUT_DIRECTION(int32_t& word, int32_t& dir);
// word := opa << 31 + ltype << 20 + layer (direction 0).
void PACK_LAYXXX(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& opa);
int32_t IPACK_LAYER_LTYP(int32_t& layer, int32_t& ltype);
void BREAK_LAYXXX(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& opa);
void BREAK_LAYXXX2(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& dir, int32_t& opa);
