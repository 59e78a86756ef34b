#pragma once
// The hatch side of the import's planes: the plane's fill word (solid-fill
// option, or hatch pattern), hatch angle and scale, and the builder of filled
// and hatched planes from the boundary paths the reader stages.
// (DXFIN_HATCH itself is declared with the other builders.)
#include <cstdint>

// Pattern number of a solid fill.
inline constexpr int32_t kSolidFillPattern = -1;

// The fill option (1..15) of a solid fill with percentage percent: the first
// whose threshold (100, 88, 75, 62, 50, 38, 25, 18, 12, 6, 1, 0, 0, 0, -1) it
// reaches; 0 below -1.
void FILL_PERCENT_TO_FLOPT(int32_t& percent, int32_t& option);
// Sets the fill word and hatch angle (tenths of a degree) of the plane record
// in the buffer. Pattern -1: solid fill of the percentage (option returned,
// scale 1.0, angle 0); patterns up to 1000 go in the high half and add the
// pattern's base angle to angle (degrees); larger numbers go in the low half
// (returned as option). The angle is brought to 3600 or below.
void SET_HATCH_PAT(int32_t& pattern, double& angle, int32_t& percent, int32_t& option);

// (GSET_HAT_PROPS, the plane properties of a hatch or wipe-out, is declared
// with the builders.)
// Removes plane n for good when its box (x and y) does not overlap the
// drawing extents; kept 1 when it does.
void REMOVE_EMPTY_HATCH(int32_t& plane, int32_t& kept);
// Widens the extents of the plane record in the buffer by the box of circle
// entity `word` (a boundary's arc); other words change nothing.
void STORE_CIR_EXTENTS_TO_PLA(int32_t& word);
// The hatch scale the extended data carried ("M_HATSCA"): the plane record in
// the buffer becomes pattern 2 at 0 degrees at that scale, stored as plane n;
// the mark is cleared.
void apply_xdata_hatch_scale(int32_t n);
// The fill the extended data marked on plane n (a wipe-out, 12, or one with
// its frame, 15; another polygon fill; a hatch scale) applied and the marks
// cleared; nothing when none was marked.
void apply_xdata_marks(int32_t n);
