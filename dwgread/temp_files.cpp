// The clean-up of the work folder's temporary files and folders at start-up
// and at the engine's close. Every delete goes through the runtime's confined
// routines: only inside the work folder, never through a symbolic link.
#include <cerrno>
#include <string>

#include "dwgread/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

void clean_temp_folders(int32_t& count) {
  const std::string work = get_workfile_dir();
  if (work.empty()) return;
  // Most numbers have no folder: one listing finds those there are, before
  // the confined remove's checks of where the path leads (which cost as
  // much as the rest of a small drawing's opening, 301 names at each clean).
  for (const int32_t i : numbered_folders(work, 300)) {
    const std::string folder = work + std::to_string(i);
    if (!is_dir(folder) || dir_remove(folder) == ENOENT || !is_dir(folder)) continue;
    // The folder still holds numbered sub-folders (one per sub-drawing).
    for (int32_t j = 1; j <= count && j <= 240; ++j) {
      if (dir_remove(folder + "/" + std::to_string(j)) == ENOENT) break;
    }
    dir_remove(folder);
  }
  delete_files(work, "shptrans.dwg");
  delete_files(work + "~shp", "*.*");
  if (!ctrace_on()) delete_files(work, "*.dta");
  delete_files(work, "*.xja");
  delete_files(work + "~w", "*.*");
  delete_files(work + "~t", "*.*");
  make_unzip_folder();
}
