// PROVISIONAL: markup/ stand-in: the mark-up commands of the menus record their call
// in the trace until the mark-up tools are built (which replace this file).
#include "markup/markup_commands.h"

#include "runtime/trace.h"

void open_markup_settings() { ctrace_printf("open_markup_settings\n"); }
void XJ6XX(int32_t& command, int32_t& mode) { ctrace_printf("XJ6XX: %d %d\n", command, mode); }
