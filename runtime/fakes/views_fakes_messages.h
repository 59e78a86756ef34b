#pragma once
// The fake no-error-messages flag of the session (1 = runs without a user).
#include <cstdint>

extern int32_t g_fake_no_error_msgs;
