// PROVISIONAL: print/ stand-in: the folder's own routines replace it.
// The print job's printing flag, never set until printing is
// built (the screen clipper reads it); replaced by the print state then.
#include "runtime/upcalls.h"

int32_t print_job_printing() { return 0; }
