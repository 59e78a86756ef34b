// PROVISIONAL: print/ stand-in: the printing replaces it.
// The print range code and line-width factor are only kept; the progress
// figures go to the trace.
#include "display/upcalls.h"
#include "runtime/trace.h"

namespace {
int32_t range_code = 0;
double line_width_factor = 1.0;
}  // namespace

void END_PRINTJOB() { ctrace_printf("END_PRINTJOB\n"); }
void SET_PRN_LNWIDS() {}
void PROGRESSMSG(int32_t& percent) { ctrace_printf("%3d%%\n", percent); }
void set_print_range_code(int32_t code) { range_code = code; }
void reset_print_line_width_factor() { line_width_factor = 1.0; }
