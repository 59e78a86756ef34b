// The printer that command-line printing selects; a PDF printer's name marks
// PDF output.
#include "print/command_line_printer.h"

#include <strings.h>

#include "print/print_job.h"
#include "print/printer_setups.h"
#include "runtime/trace.h"

// Stores a printer name, cut to the allowed length, in the shared print job, where
// is_pdf_printer_name decides which last-printer field and mark are set.
void set_cmdline_printer(const std::string& name, int32_t remember) {
  ctrace_printf("set_cmdline_printer: %s %d\n", name.c_str(), remember);
  if (name.empty()) return;
  PrintJob& j = print_job;
  j.printer_name = name.substr(0, kPrinterNameLength);
  if (is_pdf_printer_name(j.printer_name) != 0) {
    j.last_pdf_printer = j.printer_name;
    j.pdf_printer = 1;
  } else {
    j.last_printer = j.printer_name;
    j.cmdline_printer = 1;
  }
  j.remember_printer = remember;
}

int32_t is_pdf_printer_name(const std::string& name) {
  // The lengths are those of the two literals, so only the beginning counts: "pdfx3 A4" gives 1,
  // "PDFX" gives 0.
  return strncasecmp(name.c_str(), "PDF-XChange 3.0", 15) == 0 || strncasecmp(name.c_str(), "PDFX3", 5) == 0 ? 1 : 0;
}
