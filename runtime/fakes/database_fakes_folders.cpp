/*
 * Logs the text of string slot 1 at each call, in order.
 */
#include "runtime/fakes/database_fakes_folders.h"

#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

std::vector<std::string> g_fake_lock_check_paths;

void SET_LOCK_CHECK_PATH() { g_fake_lock_check_paths.push_back(get_cstring(1)); }
