#pragma once
// Exploding block references: a reference is replaced by the entities of its
// definition, placed where the reference drew them, as ordinary entities of
// the drawing. The definition is read through the reference drawer in explode
// mode (transformed and kept); references inside it become references of the
// drawing, which a later pass of "explode all" takes. Viewport references are
// exploded only on request, mark-up and QA references never (unless tracing
// is on), and a reference whose definition cannot be read at all is kept.
#include <cstdint>

// mode 2 asks with the Explode Individual Blocks dialog (explode all, or pick
// references one by one), any other mode explodes all without asking; redraw
// 1 redraws the view at the end. done 1 when anything was exploded or
// attempted.
void REFSYM_EXPLODE(int32_t& mode, int32_t& redraw, int32_t& done);
// 1 while REFSYM_EXPLODE explodes references (the shaded view then leaves
// its face file alone until the explode has finished).
int32_t block_explode_running();
// Explodes reference n: its definition's entities are added on their layers
// (definition layer "0" on the reference's layer), and n is removed for good,
// unless the mark-up text extraction keeps it or its definition could not be
// read.
void UNPACK_SYMBOL(int32_t& n);
// 1 when the symbol in the buffer is a viewport reference: its text begins
// with "VIEWHIST|" (longer than 9) or with "VPORTS", one character and "|"
// (longer than 8).
int32_t INQ_IS_VPORT();

// The hidden-drawing switch: 1 while a reference is erased for the explode;
// the symbol walkers then draw every symbol without their window test.
struct XjHidzBlock {
  int32_t hidden = 0;
};
extern XjHidzBlock XJHIDZ;
