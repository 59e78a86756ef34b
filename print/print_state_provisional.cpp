// PROVISIONAL: print/ stand-in: the print run replaces it. No print run is under way; its page counter is
// the job record's pages printed.
#include "documents/upcalls.h"
#include "print/print_job_info.h"

int32_t print_run_active() { return print_job_info().pages_printed > 0 ? 1 : 0; }
int32_t print_draw_suppressed() { return 0; }
void clear_print_page_counter() { print_job_info().pages_printed = 0; }
