#include "inquiry/vertex_list.h"

#include "documents/upcalls.h"

XjTmpBlock XJTMP;

int32_t INQ_NLIST_VERTS() { return XJTMP.count; }

void GET_XYZTEM(int32_t& i, double& x, double& y, double& z) {
  // Only entries the list holds are read; others give the origin.
  if (i < 1 || i > XJTMP.count || i > kMaxListVertices) {
    x = y = z = 0;
    return;
  }
  x = XJTMP.xyz[i - 1][0];
  y = XJTMP.xyz[i - 1][1];
  z = XJTMP.xyz[i - 1][2];
}
