/*
 * Serves a settable extents box and a call counter from one global record.
 */
#include "geometry/fakes/database_fakes_view.h"

#include "geometry/upcalls.h"

ViewDatabaseFakes view_database_fakes;

const double* drawing_extents() { return view_database_fakes.extents; }

void SETMAX(double* ext) {
  // Each maximum starts below its minimum, marking an empty box.
  const double unset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  for (int i = 0; i < 6; ++i) ext[i] = unset[i];
}

void IROTL0() { ++view_database_fakes.irotl0_calls; }
