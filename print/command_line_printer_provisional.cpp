// PROVISIONAL: print/ stand-in: the printer named on the command line is only
// recorded in the trace until printing is built (which replaces this file).
#include "print/command_line_printer.h"

#include "runtime/trace.h"

void set_cmdline_printer(const std::string& name, int32_t flag) {
  ctrace_printf("set_cmdline_printer: %s %d\n", name.c_str(), flag);
}
