#pragma once
// Running another program and waiting for it.
#include <cstdint>
#include <string>
#include <vector>

// Starts program with the arguments and waits without time limit until it
// ends: 0 and its exit code (-1 when it crashed), or the system error code
// (ENOENT) when it cannot start.
int32_t run_and_wait(const std::string& program, const std::vector<std::string>& arguments, int32_t& exit_code);
