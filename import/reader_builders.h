#pragma once
// Builders that the reader's own routines and the page loaders call directly
// while they stage an object: a symbol slot with given properties, a line
// between two existing points and a wipe-out.
#include <cstdint>

// Allocates a new symbol stored with the given layer, pen and line type (each
// kept as it is when -1) and the thickness index of the line weight (kept
// when -5); the new symbol becomes the current symbol. Nothing happens when no
// symbol number is left.
void SYMBOL_SET_PROPS(int32_t& layer, int32_t& pen, int32_t& ltype, int32_t& weight);
// A line between the existing points p1 and p2 with the staged line's
// properties, without message and without drawing; line its number, 0 when
// none (also for p1 equal to p2).
void DXFIN_LINE2(int32_t& p1, int32_t& p2, int32_t& line);
// A wipe-out: a solid plane over the outline of the last clip record, its
// points built by the reader (dxfin_get_wipeout); the drawing is marked as
// holding wipe-outs. An outline of fewer than three corners leaves no plane
// (its number is given back as a removed record). status 1, and no plane,
// when no plane number was left or the reader could not add a point.
void DXFIN_WIPEOUT(int32_t& status);
