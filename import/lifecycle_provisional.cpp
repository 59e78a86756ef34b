// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include "database/counters.h"
#include "database/upcalls.h"

void clear_insert_name_tables() {}
void reset_drawing_limits() {
  const double limits[6] = {1e8, -1e8, 1e8, -1e8, 1e8, -1e8};
  for (int i = 0; i < 6; ++i) XJCONT.limits[i] = limits[i];
}
