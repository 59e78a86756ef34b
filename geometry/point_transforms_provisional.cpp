// PROVISIONAL: least implementation of the screen position of a point, until
// the 3-D point transforms are built: the plan view (x and y unchanged).
#include "geometry/point_transforms.h"

#include "runtime/paged_store.h"

void GETPTC(int32_t& i, double& x, double& y) {
  double z = 0.0;
  pnt_get(i, x, y, z);
}
