#include "print/printcmd_ini.h"

#include "runtime/folders.h"

namespace {
std::string g_path;
}

void set_printcmd_ini_path(const std::string& path) { g_path = path; }
// Before the start sets it: printcmd.ini of the program folder.
std::string printcmd_ini_path() { return g_path.empty() ? std::string(get_program_dir()) + "printcmd.ini" : g_path; }
