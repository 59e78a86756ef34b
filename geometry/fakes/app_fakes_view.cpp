/*
 * Stands in for the rotation dialog. The matrix and starting angles passed in are copied to one
 * global record, and the direction, up vector and result scripted there are handed back and the
 * result logged.
 */
#include "geometry/fakes/app_fakes_view.h"

#include "geometry/fakes/view_fake_log.h"
#include "geometry/upcalls.h"

ViewAppFakes view_app_fakes;

void set_rotation_dialog_matrix(double* matrix) {
  for (int i = 0; i < 16; ++i) view_app_fakes.given_matrix[i] = matrix[i];
}

void run_rotation_dialog(double& about_x, double& about_y, double& about_z, double* direction,
                         double* up, int32_t& result) {
  view_app_fakes.given_angles[0] = about_x;
  view_app_fakes.given_angles[1] = about_y;
  view_app_fakes.given_angles[2] = about_z;
  for (int i = 0; i < 3; ++i) {
    direction[i] = view_app_fakes.direction[i];
    up[i] = view_app_fakes.up[i];
  }
  result = view_app_fakes.result;
  view_fake_log().push_back("run_rotation_dialog " + std::to_string(result));
}
