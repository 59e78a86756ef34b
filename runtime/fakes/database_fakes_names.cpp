// Test fake of the work-folder prefix: the folder of XJPAWD before a name
// that does not begin with "/"; error when the result would not fit.
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/upcalls.h"

void ADDWFD0(TextRef path, int32_t& error) {
  error = 0;
  std::string_view name = path.trimmed();
  std::string_view folder = engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len);
  if (name.empty() || name[0] == '/' || folder.empty()) return;
  if (folder.size() + name.size() > static_cast<size_t>(path.size())) {
    path.fill_blank();
    error = 1;
    return;
  }
  path.assign(std::string(folder) + std::string(name));
}
