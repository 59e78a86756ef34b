#pragma once
// What the fake debug trace of the import received (database tests).
#include <string>
#include <vector>

extern std::vector<std::string> import_fake_trace_lines;
