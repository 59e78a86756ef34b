/*
 * Returns the flag by reference, so callers can change it too.
 */
#include "runtime/fakes/views_fakes_messages.h"

#include "runtime/upcalls.h"

int32_t g_fake_no_error_msgs = 0;

int32_t& no_error_msgs_flag() { return g_fake_no_error_msgs; }
