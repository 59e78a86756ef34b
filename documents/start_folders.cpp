// The start folders of the file dialogs and the outputs while no folder has
// been chosen.
#include "documents/start_folders.h"

#include <unistd.h>

#include <filesystem>

#include "documents/session_list.h"
#include "platform/user_folders.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"

namespace {

// An absolute folder's path with "." and ".." resolved and no trailing "/".
std::filesystem::path normal(const std::string& folder) {
  return std::filesystem::path(without_trailing_slash(folder)).lexically_normal();
}

// True when inner is outer or lies below it (both normal, absolute).
bool at_or_below(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty last part of a path ending in "/"
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

bool inside(const std::string& folder, const std::string& work, const std::filesystem::path& home) {
  if (work.empty() || work[0] != '/') return false;
  const std::filesystem::path root = normal(work);
  if (!home.empty() && at_or_below(home, root)) return false;
  return at_or_below(normal(folder), root);
}

}  // namespace

std::string without_trailing_slash(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string user_home_folder() {
  const std::string home = home_folder();
  return home.empty() ? "/" : home;
}

bool inside_private_work_folder(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return false;
  const std::string home = home_folder();
  const std::filesystem::path home_path = home.empty() ? std::filesystem::path() : normal(home);
  // A run with scratch files of its own keeps the user's work folder apart:
  // both are the program's.
  return inside(folder, get_workfile_dir(), home_path) || inside(folder, user_work_dir(), home_path);
}

std::string current_drawing_folder() {
  std::string name;
  if (retrieve_current_drawing_name(name) == 0 || name.empty()) return "";
  return without_trailing_slash(get_drive_dir(name));
}

bool usable_output_folder(const std::string& folder) {
  return !folder.empty() && is_dir(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0 &&
         !inside_private_work_folder(folder);
}

std::string default_output_folder() {
  const std::string drawing = current_drawing_folder();
  return usable_output_folder(drawing) ? drawing : user_home_folder();
}
