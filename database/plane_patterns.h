#pragma once
// The pattern lines a drawing stores with a hatch, kept beside the plane
// records by plane number: the plane record itself has room only for the
// engine's pattern word and scale. A plane with stored lines is hatched with
// them instead of the engine's pattern.
//
// Each line family is kept in world coordinates (as the plane's boundary
// points are): a base point through which one line passes, the lines' unit
// direction, the offset from one line to the next, and the dash lengths
// along the direction (positive drawn, negative a gap, zero a dot; none: the
// lines are drawn whole). The store lives as long as the planes: it is
// emptied with the record stores, and a plane number given out anew starts
// without lines.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PatternFamily {
  double base[3] = {0, 0, 0};
  double direction[3] = {1, 0, 0};
  double offset[3] = {0, 1, 0};
  std::vector<double> dashes;
};

// At most this many families and dashes per family are kept for a plane (the
// largest patterns that drawings hold have a few hundred lines).
inline constexpr size_t kMaxPatternFamilies = 1000;
inline constexpr size_t kMaxPatternDashes = 64;

// Plane n's families (replacing any it had; none forgets them). Families
// beyond the limits above are dropped; a family whose numbers are not finite
// is dropped.
void set_plane_pattern(int32_t n, std::vector<PatternFamily> families);
// Plane n's families; nullptr when it has none.
const std::vector<PatternFamily>* plane_pattern(int32_t n);
void forget_plane_pattern(int32_t n);
// Every plane's families forgotten (a new drawing's stores).
void clear_plane_patterns();
