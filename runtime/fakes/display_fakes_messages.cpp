/*
 * Returns the flag by reference, so callers can change it too.
 */
#include "runtime/fakes/display_fakes_messages.h"

#include "runtime/upcalls.h"

int32_t g_fake_quiet_flag = 1;

int32_t& engine_quiet_flag() { return g_fake_quiet_flag; }
