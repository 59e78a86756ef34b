// PROVISIONAL: markup/ stand-in: the text touch-up command of the Edit menu records its
// call in the trace until the text touch-up is built (which replaces this file).
#include "markup/markup_commands.h"

#include "runtime/trace.h"

void XJ6XX(int32_t& command, int32_t& mode) { ctrace_printf("XJ6XX: %d %d\n", command, mode); }
