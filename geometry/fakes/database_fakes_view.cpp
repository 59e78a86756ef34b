#include "geometry/fakes/database_fakes_view.h"

#include <cmath>

#include "geometry/upcalls.h"

ViewDatabaseFakes view_database_fakes;

const double* drawing_extents() { return view_database_fakes.extents; }

void SETMAX(double* ext) {
  const double unset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  for (int i = 0; i < 6; ++i) ext[i] = unset[i];
}

void CHKXYM(double* ext, double& x, double& y, double& z) {
  const double p[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    ext[2 * i] = std::fmax(ext[2 * i], p[i]);
    ext[2 * i + 1] = std::fmin(ext[2 * i + 1], p[i]);
  }
}

void IROTL0() { ++view_database_fakes.irotl0_calls; }
