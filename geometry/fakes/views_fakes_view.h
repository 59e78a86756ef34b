#pragma once
// Test fakes of the views-and-shading services the 3-D view calls.
#include <cstdint>

struct ViewViewsFakes {
  int32_t command_active = 1;  // the 3-D views command is running
  double display_scale = 1.0;
  double pick_distance = 0.0;
  int32_t view_changed = 0;
  int32_t history_word = 0;
  int32_t newhid_calls = 0;
};
extern ViewViewsFakes view_views_fakes;
