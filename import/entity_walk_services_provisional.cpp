// PROVISIONAL: import/ stand-in: the drawing import's own routines replace it.
// The least of what the reader's entity walk hands to the import: the OLE
// frame outline is only traced, the QA-attribute reset mark kept.
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

namespace {
int32_t reset_qa_attributes = 0;
}  // namespace

void FLAG_RESET_QA_ATTRIBS() { reset_qa_attributes = 1; }
void DXFIN_LWPOLYLINE(int32_t& kind, int32_t&, int32_t& status) {
  ctrace_printf("DXFIN_LWPOLYLINE %d: no engine curve yet\n", kind);
  status = 0;
}
void READ_EXT_NGAS_TO_TEMP() {}
