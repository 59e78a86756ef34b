#pragma once
// Fakes of the upper services that the circles through points and the curve
// creators call besides the drawers: hatch state, the circle conversion
// switch, the curve vertex work list, the dimension pen and the page number.
// Calls go to the shared call log ("HATRES", "circle_conversion 1", ...).
#include <cstdint>
#include <map>

struct FrameServicesFake {
  int32_t dimension_pen = 1;
  int32_t circle_conversion = 0;
  std::map<int32_t, double> work_x;  // curve vertex work list; missing = unset
  std::map<int32_t, int32_t> work_on;  // missing = on
};
extern FrameServicesFake frame_services_fake;
