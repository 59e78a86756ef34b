#pragma once
// The printer of command-line printing.
#include <cstdint>
#include <string>

// Selects the printer named on the command line ("/pr=", "/pdf"); the name
// "PDF-XChange 3.0" stands for PDF output.
void set_cmdline_printer(const std::string& name, int32_t flag);
const std::string& cmdline_printer();
// 1 when the name begins (any case) with "PDF-XChange 3.0" or "PDFX3".
int32_t is_pdf_printer_name(const std::string& name);
