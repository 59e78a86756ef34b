/*
 * Puts the work folder in front of a relative file name, in place; the one-argument form drops the
 * error flag and leaves a blank path as the sign of overflow.
 */
#include "database/work_folder_names.h"

#include <string>

#include "runtime/engine_paths.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

void ADDWFD0(TextRef path, int32_t& error) {
  error = 0;
  std::string_view name = path.trimmed();
  if (name.empty()) return;
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return;
  std::string_view folder = engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len);
  if (folder.empty() || name.substr(0, folder.size()) == folder) return;
  if (folder.size() + name.size() > static_cast<size_t>(path.size())) {
    ctrace_printf("ADDWFD0: name too long for the work folder: %.*s%.*s\n",
                  static_cast<int>(folder.size()), folder.data(), static_cast<int>(name.size()),
                  name.data());
    path.fill_blank();
    error = 1;
    return;
  }
  std::string joined(folder);
  // No separator is added, so the folder text must bring its own trailing slash.
  joined.append(name);
  path.assign(joined);
}

void ADDWFD0(TextRef path) {
  int32_t error = 0;
  ADDWFD0(path, error);
}
