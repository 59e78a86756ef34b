#pragma once
// Fakes of what the runtime calls in the application frame (runtime/upcalls.h),
// compiled into the tests of the folders below app/. Tests script the answers
// and inspect the calls; reset_app_fakes() restores the defaults.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct AppFakes {
  int32_t quit_on_error = 0;
  int32_t no_error_boxes = 0;
  int32_t ask_ok_cancel_answer = 0;
  std::vector<std::pair<std::string, std::string>> ask_ok_cancel_calls;  // text, caption
};
extern AppFakes app_fakes;

inline void reset_app_fakes() { app_fakes = AppFakes{}; }
