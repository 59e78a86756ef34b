// Fakes of the print run for tests below the printing folder: no print run
// is ever under way; a print records its operation and answers the scripted
// error.
#include "documents/fakes/print_fakes.h"
#include "documents/upcalls.h"

DocumentsPrintFakes documents_print_fakes;

int32_t print_run_active() { return 0; }
int32_t print_draw_suppressed() { return 0; }
void clear_print_page_counter() {}
void XJ10X_VW(int32_t& operation, int32_t& error) {
  documents_print_fakes.operations.push_back(operation);
  documents_print_fakes.flags.push_back(print_run_flags);
  error = documents_print_fakes.error;
}
