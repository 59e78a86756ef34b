// PROVISIONAL: import/ stand-in: the import's first view replaces it.
// Until the first view is chosen from the drawing's start-up view, limits or
// layout: drawing to the window resumes and the view fits the extents.
#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void ZOOM_INITIAL_VIEW() {
  ctrace_printf("ZOOM_INITIAL_VIEW: fit to the extents until the first view is built\n");
  int32_t resume = 0, fit = -1;
  SET_NO_DRA_W(resume);
  XJZOOM(fit);
}
