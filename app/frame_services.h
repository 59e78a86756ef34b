#pragma once
// State of the application frame that lower folders read through
// runtime/upcalls.h.
#include <cstdint>

struct FrameState {
  int32_t quit_on_error = 0;   // "/qe": message boxes become trace lines
  int32_t no_error_boxes = 0;  // "/ne": the same
};
extern FrameState frame_state;
