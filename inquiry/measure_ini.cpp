/*
 * Keeps one program-wide path, empty until set.
 */
#include "inquiry/measure_ini.h"

namespace {
std::string g_path;
}

void set_measure_ini_path(const std::string& path) { g_path = path; }
// A later set shows through references already held.
const std::string& measure_ini_path() { return g_path; }
