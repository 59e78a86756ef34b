#pragma once
// The entries of printing: File > Print, Save as PDF, File > Email PDF and
// command-line printing, and the flags they leave for the print run.
#include <cstdint>

// Read by the print run while it runs.
struct PrintRunFlags {
  int32_t option1 = 0;     // option value 1: the value goes to the print code
  int32_t option4 = 0;     // option value 4 (command-line printing)
  int32_t option16 = 0;    // option value 16
  int32_t pdf_output = 0;  // the run writes a PDF file
  int32_t pdf_print = 0;   // the PDF print flag of the print code
  int32_t email = 0;       // the PDF is mailed
  int32_t value = 0;       // the value given with option 1
};
extern PrintRunFlags print_run_flags;

// Option bits: 0 File > Print, 8 Save as PDF, the command line's bits with 2
// and 4 added. 1 printed, -1 the print failed, 0 refused (locked, or a
// shaded drawing that may not be printed) or cancelled.
int32_t run_print(int32_t options, int32_t value);
// File > Email PDF: refused while saving is locked; the result is 0.
int32_t run_email_pdf();
