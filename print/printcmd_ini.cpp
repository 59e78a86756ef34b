#include "print/printcmd_ini.h"

namespace {
std::string g_path;
}

void set_printcmd_ini_path(const std::string& path) { g_path = path; }
const std::string& printcmd_ini_path() { return g_path; }
