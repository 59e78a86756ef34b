#pragma once
// What the fakes of the engine start-up's and data files' calls into the
// subsystems above the runtime saw (runtime tests): the calls in order with
// their arguments, and the answers the tests script.
#include <cstdint>
#include <string>
#include <vector>

struct StartupHooksFake {
  std::vector<std::string> calls;
  int32_t draworder_pref = 0;
  int32_t canvas_background = 0;
  int32_t canvas_foreground = 16777215;
  std::string login = "jdoe";
  int32_t year = 11, month = 3, day = 7;
  // Values handed over by the start-up.
  int32_t display_modes[4] = {};  // ttf, axes, tracking, thick lines
  int32_t import_settings[3] = {};  // explode circles, explode blocks, empty-block mode
  double thick_factor = 0.0;
  int32_t date_stamp = 0;
  // Point dialog: the values it returns.
  double point[3] = {};
  int32_t point_cancel = 0;
  std::string point_text;  // the proposal READ2V wrote
  // Font reader.
  int32_t sym_kind = 2, sym_status = 0;
  std::string sym_file;
};
inline StartupHooksFake startup_hooks_fake;

inline void startup_hook_call(std::string name) { startup_hooks_fake.calls.push_back(std::move(name)); }
