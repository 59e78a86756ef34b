#pragma once
// The path of TTF.INI used by the TrueType layer (blank when not found).
#include <string>

const std::string& ttf_ini_path();
