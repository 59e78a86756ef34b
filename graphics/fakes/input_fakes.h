#pragma once
// Test stand-ins of the services above the graphics folder that the view
// window's input calls: settable answers and a log of calls.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FakeInputWorld {
  int32_t command_interrupt = 0;
  int32_t pick_abort = 0;
  int32_t pdf_document = 0;
  int32_t base_bitmap = 0;
  int32_t display_mode = 0;
  int32_t view_index = 2;
  int32_t command_running = 0;
  int32_t gps_auto_centring = 0, gps_hold = 0;
  int32_t markup_drawing = 0;
  double polyline_width = 0.0;
  std::vector<std::vector<std::pair<double, double>>> markup_polys;  // ADD_MARKUP_POLY's points
  std::vector<std::string> calls;  // "zoompan 2 1", "timer 1778 50", "kill 1778", ...
};

inline FakeInputWorld& fake_input_world() {
  static FakeInputWorld world;
  return world;
}
inline void fake_input_call(const std::string& call) { fake_input_world().calls.push_back(call); }
