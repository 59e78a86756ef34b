#pragma once
// Line weights (hundredths of a millimetre, or -1 by layer, -2 by block,
// -3 default) and polyline widths turned into thickness indexes.
#include <cstdint>

// The line type that the point-file reader stages for its construction-frame
// lines: the next ISET_LINETH gives index 24 once.
inline constexpr int32_t kConstructionFrameLtype = -976;
inline constexpr int32_t kConstructionFrameThick = 24;

// Thickness index of a line weight: -1 -> 30, -2 -> 31, below -2 the default
// 25 (written back into weight), else the first table weight reaching it, 0
// above 211.
int32_t ISET_LINETH(int32_t& weight);
// ISET_LINETH for a layer's weight, leaving a staged construction-frame line
// type alone.
int32_t MAPTHK_IN(int32_t& weight);
// For a width (mm) of at least 0.0001 and a fallback of 0 or more: the
// thickness index of the first entry of the line-thickness table from index 3
// on that reaches it (23 when none does); otherwise the fallback.
int32_t IGET_LINETH(double& width, int32_t& fallback);
// The line weight (hundredths of a millimetre) that a polyline width stands
// for: the weight of the entry IGET_LINETH finds, or the fallback weight as
// IGET_LINETH gives it back. Builders hand this, not the index, to ISET_LINETH.
int32_t line_weight_of_width(double width, int32_t fallback);
// Index of the first width of the standard widths that, plus 0.001, reaches
// width: of the first 16 when mode is not 0, else of all 24 (the last when
// none does).
int32_t MATCH_LWIDTH_PEN(double& width, int32_t& mode);
