/*
 * Finds the user's folders, login name and the running program's path from the environment, the
 * password database and /proc. Both XDG lookups share one helper that falls back to the home
 * folder, and the registry file's path is built on the config folder. An empty string means not
 * found and is passed up, never used as the base of a path.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {
// An environment value that names an absolute folder (the XDG rule: a
// relative value is ignored).
std::string abs_env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return "";
  // "/cfg//" becomes "/cfg", while a lone "/" is kept.
  std::string s = v;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string xdg_or_home(const char* name, const char* below_home) {
  std::string v = abs_env(name);
  if (!v.empty()) return v;
  std::string home = home_folder();
  return home.empty() ? "" : home + below_home;
}
}  // namespace

std::string home_folder() {
  std::string home = abs_env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::string xdg_config_home() { return xdg_or_home("XDG_CONFIG_HOME", "/.config"); }
std::string xdg_data_home() { return xdg_or_home("XDG_DATA_HOME", "/.local/share"); }

std::string registry_key_file() {
  std::string config = xdg_config_home();
  return config.empty() ? "" : config + "/Orbelco/Vistrane.conf";
}

std::string current_user_name() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

std::string executable_path() {
  std::vector<char> buf(4096);
  // readlink adds no terminating zero, so the returned length sets the string's end.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  return std::string(buf.data(), static_cast<size_t>(n));
}
