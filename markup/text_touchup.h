#pragma once
// Edit > Text Touch up: edit, move, copy and delete the drawing's own texts
// and match one text's properties onto others (XJ6XX, markup_commands.h);
// the mark-up text tools reuse its edit and move of symbols.
#include <cstdint>

// Offers once per drawing to explode the block references, so that their
// texts can be reached (the answer travels with the drawing).
void INQ_EXPLODE_BLOCKS();
// 1 move texts, 2 copy texts and block references, 3 match properties.
void XJMSY0(int32_t& operation);
// Picks texts and drags each to a new place until the right button.
void MOVE_TEXT();
// Picks texts and edits each in the Edit Text dialog until a key other than
// the left button or a cancelled dialog.
void SYMEDS();
// Picks texts and block references and places a copy of each at a located
// point (snapped to a drawing point unless Shift is held).
void COPY_TEXT();
// Picks a source text, then gives picked texts its height, width scaling,
// font and pen.
void COPY_TEXT_PROPERTIES();
void COPY_SYM_PROPS(int32_t& symbol);
// Picks texts and deletes each for good; n := 0.
void SYMDEL(int32_t& n);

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
