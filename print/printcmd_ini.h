#pragma once
// The path of printcmd.ini, set by the frame at start-up.
#include <string>

void set_printcmd_ini_path(const std::string& path);
std::string printcmd_ini_path();
