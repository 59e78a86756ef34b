#pragma once
// Boolean operations on polygons by a scan-beam sweep (Vatti clipping).
#include <cstdint>

#include "geometry/polygon_records.h"

// Operation codes of poly_clip and poly_run_op.
constexpr int32_t kPolyDifference = 0;    // subject minus clip
constexpr int32_t kPolyIntersection = 1;
constexpr int32_t kPolyExclusiveOr = 2;
constexpr int32_t kPolyUnion = 3;

// Combines subject and clip into result by op. Inputs take part by their
// num_active_contours (0 = empty) and by each contour's istatus (active and not
// marked as unable to contribute); the inside of an input is decided by the
// even-odd rule, so contours may overlap themselves or each other. Result
// contours carry a hole flag: external contours run clockwise and holes
// anticlockwise (y up). result may be the same record as an input; its previous
// contents are freed. The overlap pre-test of difference and intersection may
// leave kPolyNoContribution in the inputs' istatus.
void poly_clip(int32_t op, poly_polygon& subject, poly_polygon& clip, poly_polygon& result);
