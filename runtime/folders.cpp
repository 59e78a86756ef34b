#include "runtime/folders.h"

#include <cstring>

namespace {
std::string g_main_ini_path;
std::string g_user_ini_path;
std::string g_work_dir;
std::string g_program_dir;

bool set_bounded(std::string& target, const std::string& value) {
  if (value.size() >= static_cast<size_t>(kMaxPath)) return false;
  target = value;
  return true;
}

// The folder with a trailing "/" (an empty folder stays empty).
std::string with_slash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}
}  // namespace

const std::string& main_ini_path() { return g_main_ini_path; }
bool set_main_ini_path(const std::string& path) { return set_bounded(g_main_ini_path, path); }
const std::string& user_ini_path() { return g_user_ini_path; }
bool set_user_ini_path(const std::string& path) { return set_bounded(g_user_ini_path, path); }

void get_work_dir(char* buffer) {
  std::memcpy(buffer, g_work_dir.c_str(), g_work_dir.size() + 1);
}
const char* get_workfile_dir() { return g_work_dir.c_str(); }
bool set_work_dir(const std::string& folder) { return set_bounded(g_work_dir, with_slash(folder)); }

const char* get_program_dir() { return g_program_dir.c_str(); }
bool set_app_dir(const std::string& folder) {
  return set_bounded(g_program_dir, with_slash(folder));
}

bool join_folder_name(const std::string& folder, const std::string& name, std::string& out) {
  if (folder.size() + name.size() >= static_cast<size_t>(kMaxPath)) return false;
  out = folder + name;
  return true;
}
