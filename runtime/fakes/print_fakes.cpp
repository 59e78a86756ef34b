/*
 * Answers print_job_printing from a variable that tests set, 0 at first.
 */
#include "runtime/fakes/print_fakes.h"

#include "runtime/upcalls.h"

int32_t g_fake_printing = 0;

int32_t print_job_printing() { return g_fake_printing; }
