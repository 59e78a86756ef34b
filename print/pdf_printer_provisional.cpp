// PROVISIONAL: print/ stand-in: no printer is a PDF printer until the print output
// is built (it replaces this file).
#include "display/upcalls.h"

int32_t is_pdf_printer() { return 0; }
