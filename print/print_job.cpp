// Provisional: the print job's printing flag, never set until printing is
// built (the screen clipper reads it); replaced by the print state then.
#include "runtime/upcalls.h"

int32_t print_job_printing() { return 0; }
