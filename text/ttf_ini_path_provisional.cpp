// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// Keeps the TTF.INI path that the engine hands over in string
// slot 1, until the TrueType layer is built (which replaces this file).
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/ttf_ini_path.h"

namespace {
std::string g_path;
}

void set_ttf_ini_path() { g_path = get_cstring(1); }

const std::string& ttf_ini_path() { return g_path; }
