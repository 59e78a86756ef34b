/*
 * TRASET fills the move matrix in the shared XJTRAN; move_transform_of copies it out with the
 * pivot.
 */
#include "views/move_transform.h"

#include <cstring>

#include "database/upcalls.h"
#include "geometry/matrices.h"


void TRASET(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz) {
  VTRAN0(sx, sy, sz, tx, ty, tz, a, b, c, XJTRAN.move_matrix);
  XJTRAN.move_flag = 1;
}

int32_t move_transform_of(double* pivot, double* matrix) {
  // Unless the flag is 1, both outputs keep the caller's values.
  if (XJTRAN.move_flag != 1) return 0;
  std::memcpy(pivot, XJTRAN.pivot, sizeof XJTRAN.pivot);
  std::memcpy(matrix, XJTRAN.move_matrix, sizeof XJTRAN.move_matrix);
  return 1;
}
