/*
 * Keeps what TRASET was given and reports a transform from then on.
 */
#include "database/fakes/views_fakes_transform.h"

#include <cstring>

#include "database/upcalls.h"

ViewsTransformFake views_transform_fake;

// The nine values are stored but not turned into a matrix: move_transform_of gives the identity
// unless the test fills the matrix itself.
void TRASET(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz) {
  const double v[9] = {sx, sy, sz, a, b, c, tx, ty, tz};
  std::memcpy(views_transform_fake.values, v, sizeof v);
  views_transform_fake.set = 1;
}

// Returns 0 and leaves both outputs untouched until set is nonzero.
int32_t move_transform_of(double* pivot, double* matrix) {
  if (!views_transform_fake.set) return 0;
  std::memcpy(pivot, views_transform_fake.pivot, sizeof views_transform_fake.pivot);
  std::memcpy(matrix, views_transform_fake.matrix, sizeof views_transform_fake.matrix);
  return 1;
}
