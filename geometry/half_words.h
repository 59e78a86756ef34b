#pragma once
// Two 16-bit halves in one 32-bit word, as entity records, engine tables and the
// engine's own drawing and block files keep them (pen and thickness index of a
// pen word, scaled cosine and sine of a rotation, font and hatch numbers, page
// numbers of bitmap and PDF-page symbols).
//
// Placement: the half called "high" is bits 0-15 (the less significant half),
// the half called "low" is bits 16-31. Split routines return the bits 0-15 half
// first; build routines take it first.
//
// Signed family (BREAKF, PACK, GET_HIGH, GET_LOW, PUT_HIGH, PUT_LOW): halves are
// sign-extended, -32768..32767. Unsigned family (JBREAK, JPACK, JGET_HIGH,
// JGET_LOW, JPUT_LOW): halves are zero-extended, 0..65535.
//
// Building keeps the low 16 bits of each half. Callers of the signed family
// keep their halves in -32768..32767; a value outside that range is cut to its
// low 16 bits rather than spilling into the other half.
#include <cstdint>

void BREAKF(int32_t& word, int32_t& first, int32_t& second);
void PACK(int32_t& word, int32_t& first, int32_t& second);
void GET_HIGH(int32_t& word, int32_t& half);
void GET_LOW(int32_t& word, int32_t& half);
void PUT_HIGH(int32_t& word, int32_t& half);
void PUT_LOW(int32_t& word, int32_t& half);

void JBREAK(int32_t& word, int32_t& first, int32_t& second);
void JPACK(int32_t& word, int32_t& first, int32_t& second);
void JGET_HIGH(int32_t& word, int32_t& half);
void JGET_LOW(int32_t& word, int32_t& half);
void JPUT_LOW(int32_t& word, int32_t& half);
