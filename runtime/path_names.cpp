/*
 * Cuts path texts apart and builds new ones. split_path does the cutting for the get_ helpers,
 * while folder_of also asks whether the path is a folder, and make_full_path and find_beside build
 * on its answer. Those two work in a local string and assign `out` only on success;
 * shell_display_name fills it either way.
 */
#include "runtime/path_names.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "runtime/file_tests.h"
#include "runtime/trace.h"

namespace {
bool is_sep(char c) { return c == '/' || c == '\\'; }

// The error_code form reports a failure without throwing. The empty result then passes through
// add_backslash unchanged, so abs_path returns the relative path as it came.
std::string current_folder() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  return ec ? std::string() : cwd;
}
}  // namespace

PathParts split_path(std::string_view path) {
  PathParts parts;
  // Ends one past the last separator, so the separator stays with the folder: "dir\sub\x.DXF" is
  // cut at 8. Without a separator it reaches 0 and the folder is empty.
  size_t cut = path.size();
  while (cut > 0 && !is_sep(path[cut - 1])) --cut;
  parts.dir = std::string(path.substr(0, cut));
  std::string_view last = path.substr(cut);
  // Searched in the last component only, so the dot in "/a.b/c" does not count. A leading dot
  // does: ".dwg" gives an empty name and the extension ".dwg".
  size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(last);
  } else {
    parts.name = std::string(last.substr(0, dot));
    parts.ext = std::string(last.substr(dot));
  }
  return parts;
}

std::string get_file_ext(std::string_view path) { return split_path(path).ext; }

std::string get_name_ext(std::string_view path) {
  PathParts p = split_path(path);
  return p.name + p.ext;
}

std::string get_file_title(std::string_view path) { return split_path(path).name; }

std::string get_drive_dir(std::string_view path) { return split_path(path).dir; }

void add_backslash(std::string& folder) {
  if (!folder.empty() && !is_sep(folder.back())) folder += '/';
}

std::string combine_dir_name(std::string_view path1, std::string_view path2) {
  return get_drive_dir(path1) + get_name_ext(path2);
}

std::string folder_of(std::string_view path) {
  if (is_folder_attr(path)) {
    std::string folder(path);
    add_backslash(folder);
    return folder;
  }
  return get_drive_dir(path);
}

int make_full_path(std::string_view base, std::string_view name, std::string& out) {
  std::string result;
  if (!name.empty() && name.front() == '/') {
    result = std::string(name);
  } else {
    // Separators are converted after joining, so those of the base change too. Normalising works
    // on the text alone: base "/w/sub/plan.dwg" with "../x.dwg" gives "/w/x.dwg", whether or not
    // that file exists.
    std::string joined = folder_of(base) + std::string(name);
    for (char& c : joined)
      if (c == '\\') c = '/';
    result = std::filesystem::path(abs_path(joined)).lexically_normal().string();
  }
  if (result.size() > kMaxPathLength) {
    ctrace_printf("make_full_path(): path too long (%zu bytes): %.200s...\n", result.size(),
                  result.c_str());
    return 0;
  }
  out = std::move(result);
  return 1;
}

int find_beside(std::string_view path1, std::string_view path2, std::string& out) {
  std::string candidate = folder_of(path1) + get_name_ext(path2);
  if (!file_exists(candidate)) return 0;
  out = std::move(candidate);
  return 1;
}

int has_drive(std::string_view path) { return !path.empty() && path.front() == '/' ? 1 : 0; }

void add_default_ext(std::string& name, std::string_view ext) {
  // A name ending in a dot has the extension "." and is left as it is.
  if (get_file_ext(name).empty()) name += ext;
}

std::string abs_path(std::string_view path) {
  if (has_drive(path)) return std::string(path);
  std::string folder = current_folder();
  add_backslash(folder);
  return folder + std::string(path);
}

int is_abs_path(std::string_view path) { return has_drive(path); }

int shell_display_name(std::string_view path, std::string& out) {
  out = std::string(path);
  return file_exists(path);
}

void replace_ext(std::string& name, std::string_view ext) {
  size_t n = name.size();
  // For "plan.jpeg" (9 characters) the search goes down to index 4, where the dot is. Names of
  // five characters or fewer stop at index 1.
  size_t first = n > 5 ? n - 5 : 1;
  for (size_t i = n; i-- > first;) {
    if (name[i] == '.') {
      // Keeps the dot itself, which is why ext comes without one.
      name.resize(i + 1);
      break;
    }
  }
  name += ext;
}

void replace_file_name(std::string& path, std::string_view name) {
  size_t cut = path.size();
  while (cut > 0 && !is_sep(path[cut - 1])) --cut;
  path.resize(cut);
  path += name;
}
