#pragma once
// The path of attdef.ini, set by the frame at start-up.
#include <string>

void set_attdef_ini_path(const std::string& path);
const std::string& attdef_ini_path();
