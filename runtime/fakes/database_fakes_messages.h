#pragma once
// The fake name shortener records each name and writes "SHORT(<length>)".
#include <string>
#include <vector>

extern std::vector<std::string> g_fake_shortened_names;
