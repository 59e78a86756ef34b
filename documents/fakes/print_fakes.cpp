// Fakes of the print run for tests below the printing folder: no print run
// is ever under way.
#include "documents/upcalls.h"

int32_t print_run_active() { return 0; }
int32_t print_draw_suppressed() { return 0; }
void clear_print_page_counter() {}
