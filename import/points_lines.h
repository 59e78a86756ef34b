#pragma once
// The import's points and lines: every builder makes its points and straight
// segments here, so that what a file repeats is stored once. A point within
// the read's tolerance (in each coordinate) of one of the newest points of the
// current addition is reused; a line whose two points are already joined by a
// line is reused.
#include <cstdint>

// Finds or adds n (1..4) points xyz[3 * i ..]; pts[i] their numbers. Each is
// compared with the newest max(lookback, 2) + 1 points that existed when the
// call began and the ones the call added. status: the point counter's refusal
// (the remaining numbers are then not set), else 0.
void DXF_ADDPNT(double* xyz, int32_t* pts, int32_t& n, int32_t& status, int32_t& lookback);
// Finds or adds the line xyz[0..2] - xyz[3..5] in the current line state;
// pts its two point numbers. status 1 when a point could not be added; 0 also
// when both ends fall on one point (no line) or the line was refused.
void DXF_ADD_LINE(double* xyz, int32_t* pts, int32_t& status);

// While one lives, points merge as in any drawing even when the drawing is a
// point shapefile (whose points are otherwise all kept): the circle builders
// share their centres and end points so.
class ForcedPointMerging {
 public:
  ForcedPointMerging();
  ~ForcedPointMerging();
  ForcedPointMerging(const ForcedPointMerging&) = delete;
  ForcedPointMerging& operator=(const ForcedPointMerging&) = delete;

 private:
  int32_t saved_;
};
