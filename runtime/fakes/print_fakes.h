#pragma once
// Test control of the print state that runtime code reads.
#include <cstdint>

extern int32_t g_print_running;  // what print_running returns
// Returned by print_job_printing(); tests set it to simulate a print job.
extern int32_t g_fake_printing;
