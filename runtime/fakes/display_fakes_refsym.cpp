/*
 * Answers IN_REFSYM from a variable that tests set, 0 at first.
 */
#include "runtime/fakes/display_fakes.h"
#include "runtime/upcalls.h"

int32_t g_in_refsym = 0;

int32_t IN_REFSYM() { return g_in_refsym; }
