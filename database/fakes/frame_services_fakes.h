#pragma once
// Fakes of the upper services that the local frames, the circles through
// points and the curve creators call: drawing, hatch state, line raster mode,
// line state, the dimension pen and the page number. Calls are logged in
// order ("XJWCA 3", "LINMOD 0", ...).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FrameServicesFake {
  std::vector<std::string> log;
  int32_t dimension_pen = 1;
  int32_t circle_conversion = 0;     // switch as the circle drawer sees it
  std::vector<int32_t> converted;    // circles XJWCA drew with the switch on
  std::map<int32_t, double> work_x;  // curve vertex work list; missing = unset
  std::map<int32_t, int32_t> work_on;
  int32_t linsn2_pen_word = 0;
  int32_t linsn2_layer_word = 0;
};
extern FrameServicesFake frame_services_fake;
