#pragma once
// Test stand-ins of the services above the display folder: settable answers.
#include <cstdint>

struct FakeDisplayServices {
  int32_t import_state = 0;  // what import_state_word answers
};

inline FakeDisplayServices& fake_display_services() {
  static FakeDisplayServices services;
  return services;
}
