// PROVISIONAL: inquiry/ stand-in: the dimension tool (MEAS_DIM) replaces it.
// Until the dimension tool is built, it records its call in the trace and
// reports that the user ended it.
#include "inquiry/measure_tools.h"
#include "runtime/trace.h"

void MEAS_DIM(int32_t& type, int32_t& iret) {
  ctrace_printf("MEAS_DIM: %d\n", type);
  iret = 1;
}
