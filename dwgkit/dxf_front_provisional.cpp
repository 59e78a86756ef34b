// PROVISIONAL: dwgkit/ DXF front end, until the DXF tag reader lands.
#include "dwgkit/front_ends.h"

namespace dwgkit {

bool read_dxf(paged_file&, Drawing&, ProgressSteps&, FrontEndError& err) {
  err.error = LoadError::NotADrawing;
  err.message = "The file is neither DWG nor DXF";
  return false;
}

}  // namespace dwgkit
