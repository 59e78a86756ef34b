// PROVISIONAL: graphics/ stand-in: the locate loop replaces it.
// The last located point is only kept until the locate loop that reads it is
// built.
#include "database/upcalls.h"

namespace {
double last_located[3] = {0.0, 0.0, 0.0};
}  // namespace

void set_last_located_point(double& x, double& y, double& z) {
  last_located[0] = x;
  last_located[1] = y;
  last_located[2] = z;
}
