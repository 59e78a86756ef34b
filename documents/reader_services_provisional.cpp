// PROVISIONAL: documents/ stand-in: the documents subsystem's own routines replace it.
// The least of the document state the DWG/DXF reader asks for: no mark-up
// import and no command-line image save run; the shapefile marks are traced;
// the unzip folder is made again empty inside the work folder.
#include <string>

#include "dwgread/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/trace.h"

int32_t markup_import_active() { return 0; }
int32_t image_save_run_active() { return 0; }
void make_unzip_folder() {
  if (*get_workfile_dir() == '\0') return;
  const std::string folder = std::string(get_workfile_dir()) + "~Z";
  dir_remove(folder);
  make_dir(folder);
}
