#pragma once
// Test fakes of the drawing-database services the 3-D view calls.
#include <cstdint>

struct ViewDatabaseFakes {
  double extents[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  int32_t irotl0_calls = 0;
};
extern ViewDatabaseFakes view_database_fakes;
