#pragma once
// The printer of command-line printing.
#include <cstdint>
#include <string>

// Selects the printer named on the command line ("/pr=", "/pdf") or in
// printcmd.ini: an empty name is ignored, a longer one cut to 260
// characters; a PDF printer's name becomes the last PDF printer and marks
// PDF output, any other the last printer and marks a command-line printer.
// remember: whether the printer chosen is stored as the last one.
void set_cmdline_printer(const std::string& name, int32_t remember);
// 1 when the name begins (any case) with "PDF-XChange 3.0" or "PDFX3".
int32_t is_pdf_printer_name(const std::string& name);
