// The frame angles of a copied or moved symbol, plane or curve: its own
// rotation followed by the rotation of the copy/move transform.
#include "database/upcalls.h"
#include "files/insert_transform.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"

void ADJANG(double& a1, double& a2, double& a3, int32_t& flag) {
  if (XJTRAN.move_flag != 1) return;
  // A flat drawing keeps its frame angles unless the caller asks for them.
  if (XJM11.has_3d_points != 1 && flag != 0) return;
  double move[16];
  for (int i = 0; i < 16; ++i) move[i] = XJTRAN.move_matrix[i];
  if (XJM33.local_on != 0) {
    // The transform is given in the local axes: into them, move, back out.
    double to_local[16], from_local[16];
    for (int i = 0; i < 16; ++i) {
      to_local[i] = XJM33.global_to_local[i];
      from_local[i] = XJM33.local_to_global[i];
    }
    MATMU4(move, to_local, move);
    MATMU4(move, move, from_local);
  }
  double own[16], combined[16];
  VTRAN9(a1, a2, a3, own);
  MATMU4(combined, own, move);
  int32_t error = 0;
  FINDRO(combined, a1, a2, a3, error);
}
