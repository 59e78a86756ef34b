// PROVISIONAL: dwgkit/ DWG front end, until the DWG container and object readers replace it.
#include <string>

#include "dwgkit/front_ends.h"

namespace dwgkit {

bool read_dwg(paged_file& f, Drawing&, ProgressSteps&, FrontEndError& err) {
  char tag[7] = {};
  paged_seek(&f, 0, 0);
  paged_read_bytes(tag, 6, &f);
  err.error = LoadError::VersionNotSupported;
  err.message = std::string("This file's version (") + tag + ") is not supported";
  return false;
}

}  // namespace dwgkit
