// The private temporary folder of a read.
#include "import/read_temp_folder.h"

#include <stdlib.h>

#include <vector>

#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/trace.h"

namespace {
// Empty outside a read, and also during one whose folder could not be made.
std::string folder;
int depth = 0;  // reads nested in a read share its folder
}  // namespace

// Only the outermost read makes the folder. The depth is raised even on failure, so each begin
// needs its end.
void begin_read_temp_folder() {
  if (depth++ > 0) return;
  folder.clear();
  const std::string work = get_workfile_dir();
  if (work.empty()) return;
  std::string pattern = work + (work.back() == '/' ? "" : "/") + "~read-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    ctrace_printf("No temporary folder for the read in %s\n", work.c_str());
    return;
  }
  folder = std::string(name.data()) + "/";
}

void end_read_temp_folder() {
  // An end without a begin is ignored.
  if (depth == 0 || --depth > 0) return;
  if (!folder.empty()) dir_remove(folder.substr(0, folder.size() - 1));
  folder.clear();
}

const std::string& read_temp_folder() { return folder; }
