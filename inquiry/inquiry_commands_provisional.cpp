// PROVISIONAL: inquiry/ stand-in: the inquiry commands record their call in
// the trace until the inquiries are built (which replace this file).
#include "inquiry/inquiry_commands.h"

#include "runtime/trace.h"

void XJ13X(int32_t& option, int32_t& argument) { ctrace_printf("XJ13X: %d %d\n", option, argument); }
