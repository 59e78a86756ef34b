#include "runtime/folders.h"

#include <cstring>

namespace {
std::string g_work_dir;
std::string g_program_dir;
std::string with_slash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}
}  // namespace

void get_work_dir(char* buffer) { std::strcpy(buffer, g_work_dir.c_str()); }
const char* get_workfile_dir() { return g_work_dir.c_str(); }
bool set_work_dir(const std::string& folder) {
  g_work_dir = with_slash(folder);
  return true;
}
const char* get_program_dir() { return g_program_dir.c_str(); }
bool set_app_dir(const std::string& folder) {
  g_program_dir = with_slash(folder);
  return true;
}
