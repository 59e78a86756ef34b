#pragma once
// Test fake of the TrueType layer: the TTF.INI path it was last given.
#include <string>

extern std::string g_ttf_ini_path_given;
extern int g_ttf_ini_path_calls;
