#pragma once
// Records the lock-check folders handed to the database.
#include <string>
#include <vector>

extern std::vector<std::string> g_fake_lock_check_paths;
