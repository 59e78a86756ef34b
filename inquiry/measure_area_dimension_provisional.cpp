// PROVISIONAL: inquiry/ stand-in: the area and dimension tools (MEASURE_AREA, MEAS_DIM) replace it.
// Until the area and dimension tools are built, each records its call in
// the trace and reports that the user ended it.
#include "inquiry/measure_tools.h"
#include "runtime/trace.h"

void MEASURE_AREA(int32_t& mode, int32_t& iret) {
  ctrace_printf("MEASURE_AREA: %d\n", mode);
  iret = 1;
}

void MEAS_DIM(int32_t& type, int32_t& iret) {
  ctrace_printf("MEAS_DIM: %d\n", type);
  iret = 1;
}
