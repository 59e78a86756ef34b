#pragma once
// A grid index over the points of the latest addition, so that the merge
// search of the point adders looks at the few points near the sought one
// instead of walking every point since the block start.
//
// The index is a cache over the point store: it holds point numbers only,
// always covers the numbers from the block start on, and is dropped as soon
// as the point store was written by anyone else (its write count moved) or
// the block start changed. The caller tests every candidate against the
// stored coordinates, so the index only has to be a superset of the points
// within reach. After it was dropped it is rebuilt only once the walks it
// would have saved have cost as much as the rebuild, so that an index that
// keeps being dropped costs little more than the plain walk.
#include <cstdint>
#include <vector>

// The point numbers in first..last that may lie within eps of (x, y, z) on
// every axis, into out (in no particular order). False when the index cannot
// narrow the search; the caller then walks first..last itself.
bool point_index_candidates(int32_t first, int32_t last, double x, double y, double z, double eps,
                            std::vector<int32_t>& out);

// Point n was just stored at (x, y, z) by the point adders, and the point
// store's write count was writes_before just before that write: the index
// takes the point in when it was in step, else it is left to be dropped.
void point_index_added(int32_t n, uint64_t writes_before, double x, double y, double z);
