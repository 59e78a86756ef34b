#pragma once
// Test stand-ins of the services above the display folder: settable answers.
#include <cstdint>

struct FakeDisplayServices {
  int32_t import_state = 0;  // what import_state_word answers
  int32_t points_shapefile = 0;  // IS_POINTS_SHAPEFILE
  int32_t shapefile_type = 0;
};

inline FakeDisplayServices& fake_display_services() {
  static FakeDisplayServices services;
  return services;
}
