/*
 * Answers print_running from its own variable, separate from g_fake_printing.
 */
#include "runtime/fakes/print_fakes.h"
#include "runtime/upcalls.h"

int32_t g_print_running = 0;

int32_t print_running() { return g_print_running; }
