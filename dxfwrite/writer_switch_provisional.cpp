// PROVISIONAL: dxfwrite/ stand-in: the writer replaces it.
// No export runs yet: the writer's switch stays off and a segment handed to
// the writer is only traced.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

int32_t dxf_writer_on() { return 0; }

void WDXFLIN(double& x1, double& y1, double&, double& x2, double& y2, double&) {
  ctrace_printf("WDXFLIN %g %g %g %g: no writer yet\n", x1, y1, x2, y2);
}
