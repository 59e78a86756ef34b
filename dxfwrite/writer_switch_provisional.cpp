// PROVISIONAL: dxfwrite/ stand-in: the point and line export (the next
// issue: mark-up lines and points with their attributes in the edit file)
// replaces this file. A segment the drawing pipeline hands to the writer is
// only traced until then.
#include "graphics/upcalls.h"
#include "runtime/trace.h"

void WDXFLIN(double& x1, double& y1, double&, double& x2, double& y2, double&) {
  ctrace_printf("WDXFLIN %g %g %g %g: no writer yet\n", x1, y1, x2, y2);
}
