#pragma once
// The pickers' shared work block: the candidate list of the entity pick
// and the point snap's filter (the surface picker sets it around its point
// search so that only points that a plane uses are found).
#include <cstdint>

inline constexpr int32_t kSnapPlaneRoom = 500;
inline constexpr int32_t kPickRoom = 500;
struct XjDumyBlock {
  int32_t candidates[kPickRoom] = {};   // entity numbers within the kind of the pick running
  int32_t filter = 0;                   // nonzero: only points that a plane uses
  int32_t plane_count = 0;              // planes of the last candidate examined
  int32_t planes[kSnapPlaneRoom] = {};  // their plane numbers
};
extern XjDumyBlock XJDUMY;
