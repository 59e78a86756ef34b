// PROVISIONAL: markup/ stand-in: placing QA symbols and editing their attributes replace it.
// Until they are built neither places nor changes anything: each leaves a
// trace line and reports that nothing changed.
#include "markup/qa_command.h"
#include "runtime/trace.h"

void ADD_QA_SYM(int32_t& mode, double&, int32_t& cancelled) {
  ctrace_printf("ADD_QA_SYM: %d\n", mode);
  cancelled = kQaNothingChanged;
}

void EDIT_QA_SYM_ATTRIBS(int32_t& result) {
  ctrace_printf("EDIT_QA_SYM_ATTRIBS\n");
  result = kQaNothingChanged;
}
