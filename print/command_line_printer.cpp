// The printer that command-line printing selects; a PDF printer's name marks
// PDF output.
#include "print/command_line_printer.h"

#include <strings.h>

#include "runtime/trace.h"

namespace {
std::string g_printer;
}

void set_cmdline_printer(const std::string& name, int32_t flag) {
  ctrace_printf("set_cmdline_printer: %s %d\n", name.c_str(), flag);
  g_printer = name;
}

const std::string& cmdline_printer() { return g_printer; }

int32_t is_pdf_printer_name(const std::string& name) {
  return strncasecmp(name.c_str(), "PDF-XChange 3.0", 15) == 0 || strncasecmp(name.c_str(), "PDFX3", 5) == 0 ? 1 : 0;
}
