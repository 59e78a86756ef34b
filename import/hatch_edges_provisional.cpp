// PROVISIONAL: import/ the hatch builder's boundary edges replace this file.
// The least a hatch boundary needs of the import until circles and curves
// are built: an arc edge's centre, start and end become engine points (the
// arc entity itself is not built: entity 0); a spline edge builds no curve.
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

void DXFIN_CIR(int32_t&, int32_t& entity, int32_t* points) {
  entity = 0;
  const double* at[3] = {staged_arc.centre, staged_arc.start, staged_arc.end};
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t c = 0; c < 3; ++c) staged.point[c] = at[i][c];
    int32_t status = 0;
    DXFIN_POINT0(points[i], status);
  }
}

void DXFIN_SPLINE_EDGE(int32_t& curve) {
  curve = 0;
  ctrace_printf("hatch spline edge: no curve built yet\n");
}
