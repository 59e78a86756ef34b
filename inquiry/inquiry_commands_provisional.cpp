// PROVISIONAL: inquiry/ stand-in: the measuring and inquiry commands record their
// call in the trace until inquiry and measuring are built (which replace this
// file).
#include "inquiry/inquiry_commands.h"

#include "runtime/trace.h"

void measure_settings_command() { ctrace_printf("measure_settings_command\n"); }
void XJ13X(int32_t& option, int32_t& argument) { ctrace_printf("XJ13X: %d %d\n", option, argument); }
