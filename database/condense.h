#pragma once
// Condensing before a drawing or block file is written: decides which
// entities are kept and gives the kept entities of every kind new consecutive
// numbers in the renumbering maps (NEWPT, NEWLN, NEWCU, NEWST, NEWCR, NEWPL;
// 0 = not kept; NEWS1 maps a new symbol number back to the old one). The
// writer translates every reference through the maps and writes only the
// kept entities.
//
// Only each kind's latest addition is condensed: from its block-start number
// (1 after a clear) to its highest number. Afterwards the highest number of
// every kind, and the live counts of points and lines, are the numbers kept;
// the writer saves and restores the counters around it. Texts found empty are
// removed for good: the one change that outlasts the write.
//
// Kept: points that are active (with the visible-only switch on, only those
// with an active, visible user); active lines whose two end points are kept
// under two different new numbers; curves, circles and planes not removed
// (inactive ones too); symbols not removed, except texts with no height or no
// string. With the visible-only switch on, entities that are inactive or on
// a layer that is off are not kept.
#include <cstdint>

// Before a drawing file is written.
void GCONDN_DO();
// Before a block file is written (the block-start numbers mark the block).
void GCONDN0();
