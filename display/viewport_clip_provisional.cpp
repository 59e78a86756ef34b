// PROVISIONAL: display/ stand-in: the viewport clipping of references replaces it.
// A paper-space viewport reference is drawn whole, unclipped, until the
// viewport clip is built; its start leaves a trace line.
#include "display/block_references.h"
#include "runtime/trace.h"

void XJ_SET_VPORT_CLIP(int32_t& i, int32_t& skip) {
  skip = 0;
  ctrace_printf("XJ_SET_VPORT_CLIP: viewport %d drawn unclipped\n", i);
}
void CLR_VPORT_CLIP(int32_t&) {}
void USE_VP_NOT_SCREEN() {}
