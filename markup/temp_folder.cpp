// The work folder's "~t" folder, where the mark-up block files of one
// program run live: the first engine start of a run empties and remakes it.
#include <string>

#include "markup/markup_blocks.h"
#include "markup/markup_state.h"
#include "runtime/file_tests.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

// Deletes only inside a set work folder, through the confined delete
// routines, which never follow a symbolic link.
void remove_temp_folder() {
  if (SKETCH.temp_folder_made != 0) return;
  const std::string folder = markup_temp_folder();
  if (folder.empty()) return;
  SKETCH.temp_folder_made = 1;
  const std::string path = folder.substr(0, folder.size() - 1);
  if (is_dir(path) == 1) {
    int32_t left = dir_remove(path);
    if (left != 0) ctrace_printf("remove_temp_folder: %s not removed (%d)\n", path.c_str(), left);
  }
  if (make_dir(path) != 0) ctrace_printf("remove_temp_folder: %s not made\n", path.c_str());
}
