#pragma once
// The path of measure.ini, set by the frame at start-up.
#include <string>

void set_measure_ini_path(const std::string& path);
const std::string& measure_ini_path();
