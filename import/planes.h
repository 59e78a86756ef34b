#pragma once
// The import's planes: 2-D solids, traces, 3-D faces, the polygons of polygon
// and polyface meshes and the wide straight pieces of polylines become filled
// polygons (planes, kind 6), with their visible edges added as lines.
// (DXFIN_PLANES itself is declared with the other builders.)
#include <cstdint>

// Wide pieces of polylines that the polyline builders hand over: a wide
// straight segment, and a wide piece of a spline-fit polyline (that one is
// the reader's ITYPE_THICK_BSPLINE).
inline constexpr int32_t kPlaneWideSegment = 130;
inline constexpr int32_t kPlaneWideSplinePiece = 131;

// The fill halves of a plane made from the item: type 1 (filled without
// edges) for solids, traces and wide pieces read from a plot file, else 0;
// second 0.
void SET_HATCH_TYPE(int32_t& item, int32_t& type, int32_t& second);
// Tags plane n as a wide line (text attribute "VW_TL" = "1"), unless it lies
// in a model-space block definition, whose entities keep no attributes.
void TAG_AS_THICK_LINE(int32_t& plane);
