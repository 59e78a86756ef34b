#pragma once
// Test stand-ins of the services above the graphics folder that the locate
// loop, the rubber band and the rubber boxes call: settable answers and a log.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct FakeSnapPoint {
  int32_t number = 0;
  double x = 0.0, y = 0.0, z = 0.0;
};

struct FakeLocateWorld {
  double coarseness = 1.0;            // arc_coarseness
  double view_rotation = 0.0;         // drawing_view_rotation (degrees)
  int32_t shift = 0;                  // shift_key_down
  std::vector<FakeSnapPoint> points;  // GGETPT snaps to the nearest within snap_distance
  double snap_distance = 3.0;
  std::vector<FakeSnapPoint> curve_points;  // GETPCV's coordinates by point number
  double text_size = 2.0;             // measure_text_size
  int32_t arrow_head = 0;             // get_arrow_head
  std::vector<std::array<double, 3>> buffer;              // the curve point buffer STOREC fills
  std::vector<std::vector<std::array<double, 3>>> curves;  // what each SPLIN drew
  std::vector<int32_t> curve_types;
  std::vector<int32_t> highlights;    // DRAW_REMOVE_PT_HILITE's points
  std::deque<int32_t> answers;        // run_dialog_paper_area's buttons (then 1)
  std::vector<std::string> calls;
  // SEL1PT: the locates it answers (x, y, code), then the locate loop.
  struct Locate {
    double x, y;
    int32_t code;
  };
  std::deque<Locate> locates;
};

inline FakeLocateWorld& fake_locate_world() {
  static FakeLocateWorld world;
  return world;
}
inline void fake_locate_call(const std::string& call) { fake_locate_world().calls.push_back(call); }
