#pragma once
// Test fakes of the device-layer services the 3-D view calls: they record
// the calls (in order, in one log shared with the other view fakes) and
// return scripted values.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "geometry/fakes/view_fake_log.h"

struct ViewGraphicsFakes {
  int32_t recording = 0;                  // block_list_recording result
  std::vector<std::vector<double>> list_records;  // PXFIL2 while recording: opcode, x, y, z
  std::vector<int32_t> styles;            // LINSTY
  std::deque<int32_t> pauspk_codes;       // codes PAUSPK returns, then 3
  int32_t selected_target = 1;           // IGETVP result
  double cursor_matrix[16] = {};
  int32_t cursor_flag = -1;
  int32_t cursor_style = -1;
  double pixels_per_unit = 1.0;           // ZCNXY2: world = pixel / this
};
extern ViewGraphicsFakes view_graphics_fakes;

// Resets the log and the graphics, views and app view fakes.
void reset_view_fakes();
