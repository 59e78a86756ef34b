/*
 * Records each hourglass flag in call order, without showing a cursor.
 */
#include "runtime/fakes/app_fakes_cursor.h"
#include "runtime/upcalls.h"

std::vector<int32_t> g_hourglass_calls;

void hourglass_c(int32_t& flag) { g_hourglass_calls.push_back(flag); }
