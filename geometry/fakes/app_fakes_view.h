#pragma once
// Test fake of the "Rotated View" dialog: returns a scripted view and records
// the angles and matrix it was given.
#include <cstdint>

struct ViewAppFakes {
  int32_t result = 0;
  double direction[3] = {0, 0, 1};
  double up[3] = {0, 1, 0};
  double given_angles[3] = {0, 0, 0};  // about x, about y, about z
  double given_matrix[16] = {};
};
extern ViewAppFakes view_app_fakes;
