#pragma once
// The text touch-up's edit and move of symbols, as the mark-up text tools
// use them.
#include <cstdint>

// Edits text symbol in the Edit Text dialog; ok 1 when it was confirmed (the
// text, its height, width factor and over/underline flag then changed).
void SYMEDS_CORE(int32_t& symbol, int32_t& ok);
// Picks symbols of the kinds (1 texts, 2 references, ...) and drags each to
// a new place until the right button; symbols of another page are passed
// over. cancel 1 when nothing was moved.
void MOVE_SYM(int32_t& kinds, int32_t& mode, int32_t& cancel);
// MOVE_SYM for texts and block references with the mark-up text mode.
void MOVE_BLOCK(int32_t& cancel);
// Loads symbol and unpacks its text into the engine's 256-character text work
// area (XJTMPC, blanked first); the text's length.
int32_t IGETTEX_2_STX256(int32_t& symbol);
