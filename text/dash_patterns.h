#pragma once
// The table of built-in dash patterns that the line-type machinery reads, and
// the dash state of the line drawer.
#include <cstdint>

inline constexpr int32_t kDashSlots = 18;
inline constexpr int32_t kDashSegments = 13;

struct DashPattern {
  int32_t count = 0;                      // segments in use
  double repeat = 0.0;                    // repeat length
  double fraction[kDashSegments] = {};    // share of the repeat length per segment
  double working[kDashSegments] = {};     // working values of the line drawer
  double repeat_copy = 0.0;               // the repeat length as the start-up set it
};

struct XjCml1Block {
  int32_t phase_continuation = 0;  // dash phase carried to the next segment
  double dash_state[4] = {};
  DashPattern slot[kDashSlots];    // slot s is entry s - 1
};
extern XjCml1Block XJCML1;
