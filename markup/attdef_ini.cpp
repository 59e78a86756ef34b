/*
 * Holds one process-wide path, empty until set, returned by reference.
 */
#include "markup/attdef_ini.h"

namespace {
std::string g_path;
}

void set_attdef_ini_path(const std::string& path) { g_path = path; }
const std::string& attdef_ini_path() { return g_path; }
