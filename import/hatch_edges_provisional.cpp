// PROVISIONAL: import/ the hatch builder's spline edges replace this file.
// The least a hatch boundary's spline edge needs of the import until curves
// are built from it: no curve (0).
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

void DXFIN_SPLINE_EDGE(int32_t& curve) {
  curve = 0;
  ctrace_printf("hatch spline edge: no curve built yet\n");
}
